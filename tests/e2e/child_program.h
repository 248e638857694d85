#pragma once
// A program the end-to-end test starts: its own working folder and
// environment, its output kept, killed with the test process should that die
// first. Every wait has a deadline.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>

namespace e2e {

class ChildProgram {
 public:
  ChildProgram(const QString& program, const QStringList& arguments, const std::filesystem::path& folder,
               const QProcessEnvironment& environment);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return started_; }
  bool running() const { return process_.state() != QProcess::NotRunning; }
  qint64 processId() const { return process_.processId(); }

  // Standard output and error so far, decoded as UTF-8.
  QString output();
  QString errors();
  // Waits until a line of standard output contains text; false when the
  // deadline passes or the program ends first.
  bool waitForOutput(const QString& text, std::chrono::milliseconds deadline);
  // Waits for the program to end on its own; its exit code, or -1 when it
  // did not end normally in time.
  int waitForExit(std::chrono::milliseconds deadline);
  // SIGTERM, then SIGKILL when it does not end in time; the exit code or -1.
  int stop(std::chrono::milliseconds deadline);
  // SIGKILL, as a power cut would end it: no step of its own runs.
  void kill();

 private:
  void collect();

  QProcess process_;
  QByteArray output_;
  QByteArray errors_;
  bool started_ = false;
};

}  // namespace e2e
