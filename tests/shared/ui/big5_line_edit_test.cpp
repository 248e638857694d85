// One-line Big5 boxes with what a user pastes into them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <QKeyEvent>

#include <memory>

#include "shared/ui/big5_line_edit.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

namespace {

struct PasteCase {
  const char* what;
  QString pasted;
  QString shown;  // the box held "ab" with the cursor between a and b
};

// Both kinds of box: the Big5 line edit and a plain edit made to accept Big5 only.
std::unique_ptr<QLineEdit> box(bool plain) {
  if (!plain) return std::make_unique<Big5LineEdit>(nullptr);
  auto edit = std::make_unique<QLineEdit>();
  acceptBig5Only(*edit);
  return edit;
}

TEST(Big5LineEditPaste, LinesAreJoinedByBlanksAndTextWithoutBig5IsRefusedWhole) {
  ensureQtApp();
  const PasteCase cases[] = {
      {"LF", QStringLiteral("沙田\n花園"), QStringLiteral("a沙田 花園b")},
      {"CR LF and a last CR", QStringLiteral("1\r\n2\r"), QStringLiteral("a1 2 b")},
      {"blank lines", QStringLiteral("\n\nx"), QStringLiteral("a  xb")},
      {"quotes, % and _ as they are", QStringLiteral(" 'O\"N%_' "), QStringLiteral("a 'O\"N%_' b")},
      {"an emoji", QStringLiteral("陳😀"), QStringLiteral("ab")},
      {"a simplified-only character", QStringLiteral("们"), QStringLiteral("ab")},
      {"a NUL, which would end the text on its way", QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
       QStringLiteral("ab")},
  };
  for (bool plain : {false, true}) {
    for (const PasteCase& c : cases) {
      std::unique_ptr<QLineEdit> edit = box(plain);
      edit->setText(QStringLiteral("ab"));
      edit->setCursorPosition(1);
      QApplication::clipboard()->setText(c.pasted);
      edit->paste();
      EXPECT_EQ(edit->text(), c.shown) << c.what << (plain ? " (plain edit)" : "");
      // The cursor stays after the pasted text, before "b".
      EXPECT_EQ(edit->text().mid(edit->cursorPosition()), QStringLiteral("b")) << c.what;
    }
  }
}

// A character Big5 lacks is not dropped without a word: the box keeps what it
// had and says which character it could not keep, once per refused entry.
TEST(Big5LineEditRefusal, SaysWhichCharacterItCannotKeep) {
  ensureQtApp();
  QStringList notices;
  ScopedModalAnswerer answerer([&](const ModalShown& shown) {
    notices << shown.text;
    return pressButton(shown, QStringLiteral("確定"));
  });
  struct Case {
    const char* what;
    QString typed, pasted;
    QString shown;
    QStringList said;
  };
  const Case cases[] = {
      {"a common estate character typed", QStringLiteral("美孚新邨"), {}, QStringLiteral("美孚新"),
       {QStringLiteral("「邨」字不能儲存.")}},
      {"the keys after it are kept", QStringLiteral("邨A"), {}, QStringLiteral("A"),
       {QStringLiteral("「邨」字不能儲存.")}},
      {"a pasted text names its first refused character", {}, QStringLiteral("沙田😀们"), {},
       {QStringLiteral("「😀」字不能儲存.")}},
      {"a NUL, which cannot be shown", {}, QStringLiteral("x") + QChar(0), {}, {QStringLiteral("有不能儲存的字.")}},
      {"Big5 text says nothing", QStringLiteral("沙田"), QStringLiteral("花園"), QStringLiteral("沙田花園"), {}},
  };
  for (bool plain : {false, true}) {
    for (const Case& c : cases) {
      notices.clear();
      std::unique_ptr<QLineEdit> edit = box(plain);
      edit->show();
      for (const QChar character : c.typed) {  // as an input method hands each one over
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(edit.get(), &key);
      }
      if (!c.pasted.isEmpty()) {
        QApplication::clipboard()->setText(c.pasted);
        edit->paste();
      }
      EXPECT_EQ(edit->text(), c.shown) << c.what;
      // The notice comes once the box's change is over.
      QCoreApplication::processEvents();
      EXPECT_EQ(notices, c.said) << c.what << (plain ? " (plain edit)" : "");
    }
  }
}

TEST(Big5LineEditPaste, JoinedLinesGoToTheRecordAsOneLine) {
  ensureQtApp();
  Big5LineEdit edit(nullptr);
  QApplication::clipboard()->setText(QStringLiteral("沙田路\r\n一號"));
  edit.paste();
  const std::optional<std::string> expected = toBig5(QStringLiteral("沙田路 一號"));
  ASSERT_TRUE(expected);
  EXPECT_EQ(edit.big5Text(), *expected);
}

// A line edit cuts a text past 32,767 characters by itself; the Big5 box
// keeps a long pasted text whole.
TEST(Big5LineEditPaste, ATextLongerThanALineEditsOwnLimitIsKeptWhole) {
  ensureQtApp();
  Big5LineEdit edit(nullptr);
  const QString pasted = QString(40000, QChar(u'\u6d77')) + QStringLiteral("END");
  QApplication::clipboard()->setText(pasted);
  edit.paste();
  EXPECT_EQ(edit.text().size(), pasted.size());
  EXPECT_EQ(edit.big5Text().size(), 80003u);
  edit.setBig5Text(edit.big5Text());
  EXPECT_TRUE(edit.text() == pasted);
}

}  // namespace
