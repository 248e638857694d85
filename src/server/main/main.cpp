// The server program: its window opens the database in the working folder,
// starts serving and runs until it is closed.
#include <QApplication>

#include <iostream>
#include <optional>

#include "platform/open_file_limit.h"
#include "server/backup/ui/server_backups.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/server_api_instance.h"
#include "server/main/quit_on_signal.h"
#include "server/ui/qt_noise_filter.h"
#include "server/ui/screenless_boxes.h"
#include "server/ui/server_form.h"
#include "server/ui/terminal_log.h"
#include "shared/records/register_tables.h"
#include "shared/ui/chinese_fonts.h"
#include "shared/ui/chinese_translations.h"

namespace {
// A server machine often has no screen; the program then draws offscreen.
void chooseOffscreenWithoutDisplay() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}
}  // namespace

int main(int argc, char* argv[]) {
  raiseOpenFileLimit();
  chooseOffscreenWithoutDisplay();
  QtNoiseFilter quietQt;
  QApplication app(argc, argv);
  installChineseFonts();
  installChineseTranslations();
  registerRecordTables();
  // Without a screen nobody answers a box: each goes on as its default button.
  std::optional<ScopedModalAnswerer> screenless;
  if (runsWithoutScreen()) screenless.emplace(answerWithDefaultButton);

  try {
    WindowBackups backups(theDatabase());
    TServerForm form({theDatabase(), theServerApi(), backups, theHandlerContext()});
    closeOnTermination(form);
    if (runsWithoutScreen()) echoLogLines(form);
    form.show();
    const int code = app.exec();
    return form.startUpFailed() ? 1 : code;
  } catch (const std::exception& error) {
    std::cerr << "KestrelonServer: " << error.what() << std::endl;
    return 1;
  }
}
