#pragma once
// The one QApplication of a test program, created on first use. Offscreen
// unless the environment asks for another platform.
#include <QApplication>

#include "shared/ui/chinese_fonts.h"

inline QApplication& ensureQtApp() {
  static QApplication* app = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
      return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kestrelon_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of static lifetime must not outlive it.
    auto* created = new QApplication(argc, argv);
    installChineseFonts();
    return created;
  }();
  return *app;
}
