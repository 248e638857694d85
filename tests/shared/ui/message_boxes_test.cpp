// The message boxes as a caller sees them through the modal seam: what each
// box shows, where, with which focus, and what each answer returns.
#include "shared/ui/message_boxes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <optional>

#include "shared/ui/modal_seam.h"
#include "shared/ui/warning_form.h"
#include "shared/ui/yes_no_form.h"
#include "support/qt_app.h"

namespace {

// Captions must match the box's buttons exactly, accelerator marker included, because answers
// press a button by its caption and the tests compare the shown button list against these.
const QString yesCaption = QStringLiteral("是 F4 (&Y)");
const QString noCaption = QStringLiteral("否 Esc (&N)");

// What the last box showed, captured before the answer is given.
struct Seen {
  // kind, caption and text are copied from ModalShown; the geometry and button fields are filled
  // only when the dialog is one of the two known forms.
  QString kind, caption, text;
  QStringList buttons;
  QRect msgGeometry;
  QRect firstButtonGeometry;
  QWidget* focus = nullptr;
  QWidget* yesButton = nullptr;
  QWidget* noButton = nullptr;
};

class MessageBoxes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }

  // Answers every box by pressing the button with this caption (or with a
  // bare modal result when the caption is empty).
  ModalAnswerer answerWith(const QString& caption, int result = 0) {
    return [this, caption, result](const ModalShown& shown) {
      // Assigning a fresh Seen for each box clears geometry and button pointers left by the
      // previous box; focus is read here, before any button is pressed, so it is the focus the box
      // opened with.
      seen = Seen{shown.kind, shown.caption, shown.text, shown.buttons, {}, {}, shown.dialog.focusWidget()};
      if (auto* form = qobject_cast<TYesNoForm*>(&shown.dialog)) {
        seen.msgGeometry = form->msg->geometry();
        seen.yesButton = form->YesButton;
        seen.noButton = form->NoButton;
        // Only the yes/no form records its first button's geometry; for a warning form
        // firstButtonGeometry stays an empty QRect.
        seen.firstButtonGeometry = form->YesButton->geometry();
      }
      if (auto* form = qobject_cast<TWarningForm*>(&shown.dialog)) {
        seen.msgGeometry = form->msg->geometry();
        seen.yesButton = form->YesButton;
        seen.noButton = form->NoButton;
      }
      ++shownCount;
      // An empty caption returns the given modal result without touching any button, as if the box
      // were closed with ok or cancel.
      return caption.isEmpty() ? result : pressButton(shown, caption);
    };
  }

  Seen seen;
  // Counts only boxes this fixture's answerer saw; a box answered by another installed answerer
  // leaves it unchanged.
  int shownCount = 0;
};

TEST_F(MessageBoxes, YesNoQuestionShowsItsTextAndReturnsTheAnswer) {
  const QString question = QStringLiteral("確定要刪除這個物業嗎?");
  struct Case { QString caption; int result; bool expected; };
  // A bare ok result counts as yes and a bare cancel as no, alongside the two button presses.
  for (const Case& c : {Case{yesCaption, 0, true}, Case{noCaption, 0, false},
                        Case{QString(), ModalResult::cancel, false},
                        Case{QString(), ModalResult::ok, true}}) {
    // Created inside the loop, so each case installs its own answerer and removes it at the end of
    // the iteration.
    ScopedModalAnswerer answerer(answerWith(c.caption, c.result));
    EXPECT_EQ(confirmYesNo(question, nullptr), c.expected) << c.caption.toStdString() << c.result;
    EXPECT_EQ(seen.kind, "TYesNoForm");
    EXPECT_EQ(seen.caption, QStringLiteral("信息"));
    EXPECT_EQ(seen.text, question);
    EXPECT_EQ(seen.buttons, (QStringList{yesCaption, noCaption}));
  }
}

TEST_F(MessageBoxes, NoHasTheFocusUnlessYesComesFirst) {
  ScopedModalAnswerer answerer(answerWith(noCaption));
  confirmYesNo(QStringLiteral("要儲存嗎?"), nullptr);
  EXPECT_EQ(seen.focus, seen.noButton);
  // Passing true as the third argument moves the opening focus from No to Yes.
  confirmYesNo(QStringLiteral("要儲存嗎?"), nullptr, true);
  EXPECT_EQ(seen.focus, seen.yesButton);
}

TEST_F(MessageBoxes, ShortQuestionsSitLowerCountingBig5Bytes) {
  struct Case { QString message; int expectedTop; };
  const QString ascii49(49, u'a');
  const QString big5Chars24 = QString(24, QChar(0x6A13));  // 樓: two Big5 bytes each
  // Traced: 49 ASCII letters are 49 bytes and sit at top 40, and one more letter makes 50 and
  // moves the text to 24; 24 Big5 characters plus one letter are 49 bytes (40), plus two letters
  // 50 (24), and 25 characters are 50 bytes (24). The label's size stays 489 by 113 either way.
  for (const Case& c : {Case{ascii49, 40}, Case{ascii49 + u'a', 24},
                        Case{big5Chars24 + u'a', 40}, Case{big5Chars24 + u'a' + u'b', 24},
                        Case{QString(25, QChar(0x6A13)), 24}}) {
    ScopedModalAnswerer answerer(answerWith(noCaption));
    confirmYesNo(c.message, nullptr);
    EXPECT_EQ(seen.msgGeometry.top(), c.expectedTop) << big5ByteLength(c.message) << " bytes";
    EXPECT_EQ(seen.msgGeometry.size(), QSize(489, 113));
  }
}

TEST_F(MessageBoxes, InfoShowsOneCentredOkButton) {
  // The info box is a TYesNoForm, since firstButtonGeometry is captured only for that form; its
  // single button is the form's YesButton.
  ScopedModalAnswerer answerer(answerWith(QStringLiteral("確定")));
  showInfo(QStringLiteral("資料已儲存"), nullptr);
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(seen.text, QStringLiteral("資料已儲存"));
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("確定")});
  EXPECT_EQ(seen.firstButtonGeometry, QRect(220, 155, 120, 33));
  // Though its text is only ten Big5 bytes, the info text sits at top 24, not at the 40 that a
  // short yes/no question gets.
  EXPECT_EQ(seen.msgGeometry.top(), 24);
}

TEST_F(MessageBoxes, WarningConfirmsOnlyWithItsYesButton) {
  const QString warning = QStringLiteral("還原資料庫會覆蓋現有的資料!");
  {
    ScopedModalAnswerer answerer(answerWith(QStringLiteral("是, 確認 F4")));
    EXPECT_TRUE(confirmWarning(warning, nullptr));
    EXPECT_EQ(seen.kind, "TWarningForm");
    EXPECT_EQ(seen.caption, QStringLiteral("警告信息"));
    EXPECT_EQ(seen.text, warning);
    EXPECT_EQ(seen.buttons,
              (QStringList{QStringLiteral("是, 確認 F4"), QStringLiteral("不是, 取消 Esc")}));
    EXPECT_EQ(seen.focus, seen.yesButton);
  }
  {
    ScopedModalAnswerer answerer(answerWith(QStringLiteral("不是, 取消 Esc")));
    EXPECT_FALSE(confirmWarning(warning, nullptr));
  }
  {
    ScopedModalAnswerer answerer(answerWith(QString(), ModalResult::cancel));
    // With false as the third argument, the warning shows a single close button that takes the
    // focus, and the answer is false.
    EXPECT_FALSE(confirmWarning(warning, nullptr, false));
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("關閉 Esc")});
    EXPECT_EQ(seen.focus, seen.noButton);
  }
}

TEST_F(MessageBoxes, AnswererIsRemovedWithItsScope) {
  {
    ScopedModalAnswerer outer(answerWith(noCaption));
    {
      ScopedModalAnswerer inner([](const ModalShown&) { return ModalResult::ok; });
      // The inner answerer, installed last, answers this box with ok, so the outer one is not
      // asked and does not count it.
      EXPECT_TRUE(confirmYesNo(QStringLiteral("?"), nullptr));
    }
    // With the inner answerer gone, the outer one answers again by pressing No; shownCount reaches
    // one only through this box.
    EXPECT_FALSE(confirmYesNo(QStringLiteral("?"), nullptr));
    EXPECT_EQ(shownCount, 1);
  }
}

TEST_F(MessageBoxes, PressingAMissingButtonAnswersMinusOne) {
  // A caption that matches no button gives a result that confirmYesNo reads as no.
  ScopedModalAnswerer answerer(answerWith(QStringLiteral("沒有這個")));
  EXPECT_FALSE(confirmYesNo(QStringLiteral("?"), nullptr));
}

}  // namespace
