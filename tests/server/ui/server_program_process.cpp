/*
 * Runs the built server program as a child process in a given working folder, with the display
 * variables removed from its environment, and reads its output. Standard output is gathered into
 * one buffer, so later reads still see earlier lines. Every wait is bounded by the same
 * sixty-second deadline, and a child still running when the object goes is killed.
 */
#include "server_program_process.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace serverui {

namespace {

// Generous: the sanitizer build on a loaded machine starts slowly.
constexpr int deadlineMs = 60'000;

int exitCodeOf(const QProcess& process) {
  // A crash or kill gives -1 instead of an exit code.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

ServerProgramProcess::ServerProgramProcess(const std::filesystem::path& folder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removing these leaves the child no screen, so it has to run without one.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
    environment.remove(QString::fromLatin1(name));
  process_.setProcessEnvironment(environment);
  process_.setWorkingDirectory(QString::fromStdString(folder.string()));
  process_.start(QStringLiteral(KESTRELON_SERVER_PROGRAM), {});
  process_.waitForStarted(deadlineMs);
}

ServerProgramProcess::~ServerProgramProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(deadlineMs);
}

// Reading drains the process's buffer, so output is appended here to keep it.
void ServerProgramProcess::readOutput() { output_ += process_.readAllStandardOutput(); }

QStringList ServerProgramProcess::outputLines() {
  readOutput();
  return QString::fromUtf8(output_).split(u'\n', Qt::SkipEmptyParts);
}

bool ServerProgramProcess::waitForLineWith(const QString& text) {
  const QDeadlineTimer deadline(deadlineMs);
  for (;;) {
    for (const QString& line : outputLines())
      if (line.contains(text)) return true;
    // Output is scanned before this check, so lines written just before the program ends still
    // count.
    if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
    process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
  }
}

int ServerProgramProcess::terminate() {
  process_.terminate();
  return waitForExit();
}

int ServerProgramProcess::waitForExit() {
  if (!process_.waitForFinished(deadlineMs)) return -1;
  readOutput();
  return exitCodeOf(process_);
}

// Each call returns only the error output not read before.
QString ServerProgramProcess::standardError() { return QString::fromUtf8(process_.readAllStandardError()); }

}  // namespace serverui
