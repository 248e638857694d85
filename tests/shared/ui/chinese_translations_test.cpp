// Qt's own dialogs speak Traditional Chinese once the translation is
// installed (scripts/setup.sh installs it).
#include "shared/ui/chinese_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "support/qt_app.h"

namespace {

TEST(ChineseTranslations, TheFileDialogsAndStandardButtonsSpeakChinese) {
  ensureQtApp();
  QTranslator* translator = installChineseTranslations();
  ASSERT_NE(translator, nullptr) << "Qt's zh_TW translation is not installed";
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("尋找於："));
  QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  QCoreApplication::removeTranslator(translator);  // the other tests of this program see Qt's English
}

}  // namespace
