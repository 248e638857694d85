#include "server/ui/qt_noise_filter.h"

#include <QString>

namespace {

// The beginnings of the warnings dropped.
const char* const noise[] = {
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "This plugin does not support propagateSizeHints()",
};

// Qt's handler takes no state: the one filter in place keeps it here.
QtMessageHandler passedOn = nullptr;

bool isNoise(QtMsgType type, const QString& message) {
  if (type != QtWarningMsg) return false;
  for (const char* start : noise)
    if (message.startsWith(QLatin1String(start))) return true;
  return false;
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!isNoise(type, message)) passedOn(type, context, message);
}

}  // namespace

// Qt 6 hands back its default handler when no other was installed.
QtNoiseFilter::QtNoiseFilter() : replaced_(qInstallMessageHandler(filterMessage)) { passedOn = replaced_; }

QtNoiseFilter::~QtNoiseFilter() {
  qInstallMessageHandler(replaced_);
  passedOn = nullptr;
}
