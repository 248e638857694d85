// Every box shows its Chinese texts in the substituted Traditional Chinese
// font. Set KESTRELON_SCREENSHOT_DIR to keep a PNG of each box there.
#include "shared/ui/chinese_fonts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include <functional>

#include "shared/ui/folder_select_form.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

namespace {

// Each test of this suite builds real widgets, so the Qt application is made once before any of
// them runs.
class ChineseFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }
};

// Characters of the text that the widget's font has no glyph for.
QString missingGlyphs(const QWidget& widget, const QString& text) {
  // The metrics come from the widget's own font, so the check covers whatever family that label or
  // button ended up with.
  const QFontMetrics metrics(widget.font());
  QString missing;
  // Going by UCS-4 code points checks a character outside the BMP as one glyph rather than as two
  // surrogate halves; space and control characters such as line breaks draw nothing and are
  // skipped.
  for (char32_t c : text.toUcs4())
    if (c > u' ' && !metrics.inFontUcs4(c)) missing += QString::fromUcs4(&c, 1);
  return missing;
}

void keepScreenshot(QWidget& box, const QString& name) {
  const QString folder = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
  // The box is grabbed even when no folder is set, so every box is painted once; the size check
  // fails if the grab produced no image of the box.
  const QPixmap shot = box.grab();
  EXPECT_EQ(shot.size(), box.size());
  if (!folder.isEmpty()) {
    // The folder is made on demand, and each box is saved as its name plus ".png", so a second run
    // overwrites the first run's pictures.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
  }
}

// Shows a box through the seam and checks every visible text of it.
void expectChineseShown(const QString& name, const std::function<void()>& showBox) {
  int checked = 0;
  // The answerer sees the box while its modal loop runs, counts only texts a user can see, and
  // answers every box with 2, the result the forms give for their close box.
  ScopedModalAnswerer answerer([&](const ModalShown& shown) {
    for (QLabel* label : shown.dialog.findChildren<QLabel*>())
      if (label->isVisible()) {
        EXPECT_EQ(missingGlyphs(*label, label->text()), QString()) << name.toStdString();
        ++checked;
      }
    for (QAbstractButton* button : shown.dialog.findChildren<QAbstractButton*>())
      if (button->isVisible()) {
        EXPECT_EQ(missingGlyphs(*button, button->text()), QString()) << name.toStdString();
        ++checked;
      }
    keepScreenshot(shown.dialog, name);
    return 2;
  });
  showBox();
  // Without this, a box that never went through the seam would pass with nothing checked.
  EXPECT_GT(checked, 0) << name.toStdString();
}

TEST_F(ChineseFonts, FormFamiliesResolveToTheInstalledChineseFont) {
  // QFontInfo reports the family actually matched, not the one asked for; the prefix test lets any
  // variant of that family pass.
  for (const QString& family : {formFontFamily, buttonFontFamily})
    EXPECT_TRUE(QFontInfo(QFont(family)).family().startsWith(QStringLiteral("AR PL UMing")))
        << family.toStdString() << " -> " << QFontInfo(QFont(family)).family().toStdString();
}

TEST_F(ChineseFonts, EveryBoxShowsItsChineseTexts) {
  expectChineseShown(QStringLiteral("info"),
                     [] { showInfo(QStringLiteral("資料已經儲存到伺服器。"), nullptr); });
  expectChineseShown(QStringLiteral("yes-no"), [] {
    confirmYesNo(QStringLiteral("確定要刪除這個物業及其所有聯絡人、買賣和租務記錄嗎?"), nullptr);
  });
  expectChineseShown(QStringLiteral("warning"), [] {
    confirmWarning(QStringLiteral("還原備份會以備份檔覆蓋現有的資料庫,所有在備份後輸入的資料都會遺失!"),
                   nullptr);
  });
  // With its third argument false, the warning box is checked in a second form and gets its own
  // screenshot.
  expectChineseShown(QStringLiteral("warning-close"),
                     [] { confirmWarning(QStringLiteral("備份資料夾不存在。"), nullptr, false); });
  expectChineseShown(QStringLiteral("folder"), [] {
    TFolderSelectForm form(nullptr);
    // The chooser is shown through execModal so the seam answers it just as it answers the message
    // boxes.
    execModal(form);
  });
}

}  // namespace
