// The client program: its main window logs in to the server named in
// "clientLogin.cfg" of the working folder (the current folder) and runs until
// it is closed.
#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <filesystem>

#include "client/main/ui/main_form.h"
#include "client/session/ui/desktop_platform.h"
#include "shared/ui/chinese_fonts.h"
#include "shared/ui/chinese_translations.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  installChineseFonts();
  installChineseTranslations();
  try {
    TMainForm form(std::filesystem::current_path().string(), desktopClientPlatform());
    form.show();
    return app.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("KestrelonClient"), QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
