/*
 * Starts a program in a given folder and environment and waits up to 30 s for it to start.
 * Standard output and error are drained into kept buffers on every read and wait, so earlier text
 * stays available. Each wait has a deadline, and the destructor kills a program still running.
 */
#include "child_program.h"

#include <QDeadlineTimer>

#include <signal.h>
#include <sys/prctl.h>

namespace e2e {

ChildProgram::ChildProgram(const QString& program, const QStringList& arguments,
                           const std::filesystem::path& folder, const QProcessEnvironment& environment) {
  process_.setProcessEnvironment(environment);
  process_.setWorkingDirectory(QString::fromStdString(folder.string()));
  // A test killed by its runner's time limit takes its programs with it.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process_.start(program, arguments);
  started_ = process_.waitForStarted(30'000);
}

ChildProgram::~ChildProgram() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished(30'000);
}

void ChildProgram::collect() {
  output_ += process_.readAllStandardOutput();
  errors_ += process_.readAllStandardError();
}

QString ChildProgram::output() {
  collect();
  return QString::fromUtf8(output_);
}

QString ChildProgram::errors() {
  collect();
  return QString::fromUtf8(errors_);
}

bool ChildProgram::waitForOutput(const QString& text, std::chrono::milliseconds deadline) {
  const QDeadlineTimer until(deadline);
  for (;;) {
    // The search runs over all output kept so far, so text split across two reads is still found.
    if (output().contains(text)) return true;
    if (!running() || until.hasExpired()) return false;
    // The wait lasts at most 500 ms, so an ended program or a passed deadline is noticed even when
    // the program prints nothing.
    process_.waitForReadyRead(static_cast<int>(std::min<qint64>(until.remainingTime(), 500)));
  }
}

int ChildProgram::waitForExit(std::chrono::milliseconds deadline) {
  if (running() && !process_.waitForFinished(static_cast<int>(deadline.count()))) return -1;
  collect();
  // A program ended by a signal gives -1, not its exit code.
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int ChildProgram::stop(std::chrono::milliseconds deadline) {
  if (running()) process_.terminate();
  const int code = waitForExit(deadline);
  // The program is killed here if SIGTERM did not end it within the deadline.
  if (running()) {
    process_.kill();
    process_.waitForFinished(30'000);
  }
  return code;
}

void ChildProgram::kill() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished(30'000);
  collect();
}

}  // namespace e2e
