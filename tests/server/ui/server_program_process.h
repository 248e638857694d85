#pragma once
// The built KestrelonServer program, started in a working folder the way a
// service manager starts it: no display, no XDG_RUNTIME_DIR, the platform
// left for the program to choose. Waits on it have a deadline.
#include <QProcess>
#include <QString>

#include <filesystem>

namespace serverui {

class ServerProgramProcess {
 public:
  explicit ServerProgramProcess(const std::filesystem::path& folder);
  ~ServerProgramProcess();

  // Waits until a line of standard output contains `text`; false when the
  // deadline passes or the program ends first.
  bool waitForLineWith(const QString& text);
  // The lines written to standard output so far, decoded as UTF-8.
  QStringList outputLines();
  // Stops the program with SIGTERM, as a service manager does; its exit code,
  // or -1 when it did not end normally before the deadline.
  int terminate();
  // Waits for the program to end on its own; its exit code, or -1.
  int waitForExit();
  QString standardError();

 private:
  void readOutput();

  QProcess process_;
  QByteArray output_;
};

}  // namespace serverui
