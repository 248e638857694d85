/*
 * Routes SIGTERM and SIGINT through a socket pair: the handler only writes a byte to one end, and
 * a notifier on the window's thread reads the other end and closes the window.
 */
#include "server/main/quit_on_signal.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handler may only write to a descriptor; the window reads the other end.
int signalPipe[2] = {-1, -1};

void onTermination(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
}
}  // namespace

void closeOnTermination(QWidget& window) {
  // Without the pair the handlers are never installed, and the signals keep their default action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
    char byte;
    [[maybe_unused]] ssize_t read = ::read(signalPipe[1], &byte, 1);
    notifier->setEnabled(false);
    window.close();
  });
  struct sigaction action {};
  action.sa_handler = onTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}
