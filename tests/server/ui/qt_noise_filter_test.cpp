// The filter drops the warnings that mean nothing to a server's operator and
// passes every other message on to the handler installed before it.
#include <gtest/gtest.h>

#include <QStringList>

#include "server/ui/qt_noise_filter.h"

namespace {

QStringList received;

void receive(QtMsgType, const QMessageLogContext&, const QString& message) { received << message; }

TEST(QtNoiseFilter, DropsOperatorNoiseAndPassesRealMessagesOn) {
  const QtMessageHandler before = qInstallMessageHandler(receive);
  received.clear();
  {
    QtNoiseFilter filter;
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("QSocketNotifier: Invalid socket 7 and type 'Read', disabling...");
    qCritical("This plugin does not support propagateSizeHints()");
  }
  qWarning("This plugin does not support propagateSizeHints()");
  qInstallMessageHandler(before);

  EXPECT_EQ(received, (QStringList{QStringLiteral("QSocketNotifier: Invalid socket 7 and type 'Read', disabling..."),
                                   QStringLiteral("This plugin does not support propagateSizeHints()"),
                                   QStringLiteral("This plugin does not support propagateSizeHints()")}));
}

}  // namespace
