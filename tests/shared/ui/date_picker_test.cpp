// The date picker as an agent types into it: whole dates taken, year
// included, unreadable ones refused with a box and the old date kept; a
// disabled picker's date still readable.
#include "shared/ui/date_picker.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

namespace {

const QDateTime before(QDate(2026, 12, 13), QTime(10, 30, 15));

class DatePickerTest : public ::testing::Test {
 protected:
  DatePickerTest() {
    picker.setDateTime(before);
    picker.show();
  }

  // Types the text from the year on, as after Tab into the box, and
  // presses `end`; the texts of the boxes shown.
  QStringList type(const QString& text, Qt::Key end = Qt::Key_Return, bool selectAll = false) {
    QStringList boxes;
    ScopedModalAnswerer answer([&boxes](const ModalShown& shown) {
      boxes << shown.text;
      return 1;
    });
    picker.setSelectedSection(QDateTimeEdit::YearSection);
    if (selectAll) picker.selectAll();
    QTest::keyClicks(&picker, text);
    QTest::keyClick(&picker, end);
    return boxes;
  }

  struct QtFirst {
    QtFirst() { ensureQtApp(); }
  } qtFirst;
  DatePicker picker{nullptr};
};

TEST_F(DatePickerTest, TakesAWholeTypedDateYearIncludedAndKeepsTheTimeOfDay) {
  struct Case {
    const char* typed;
    QDate taken;
  };
  for (const Case& c : std::initializer_list<Case>{{"2024/03/05", {2024, 3, 5}},
                                                   {"2024-3-5", {2024, 3, 5}},
                                                   {"2023.11.30", {2023, 11, 30}},
                                                   {"20240229", {2024, 2, 29}},
                                                   {"1970/01/02", {1970, 1, 2}},
                                                   {"2024", {2024, 12, 13}},
                                                   {"2025/6", {2025, 6, 13}}}) {
    SCOPED_TRACE(c.typed);
    picker.setDateTime(before);
    EXPECT_TRUE(type(QString::fromUtf8(c.typed)).isEmpty());
    EXPECT_EQ(picker.date(), c.taken);
    EXPECT_EQ(picker.time(), before.time());
    EXPECT_EQ(picker.text(), c.taken.toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_FALSE(picker.typedText());
  }
}

TEST_F(DatePickerTest, RefusesADateItCannotReadWithABoxAndKeepsTheOldOne) {
  for (const char* typed : {"2024/13/05", "2023/02/29", "2024/03/32", "2024//05", "202", "20240", "2024/03/05/1",
                            "1960/01/01", "2039/01/01", "2024/3/5-"}) {
    SCOPED_TRACE(typed);
    picker.setDateTime(before);
    const QStringList boxes = type(QString::fromUtf8(typed));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("日期錯誤"))) << boxes.front().toStdString();
    EXPECT_EQ(picker.dateTime(), before);
    EXPECT_EQ(picker.text(), QStringLiteral("2026/12/13"));
  }
}

TEST_F(DatePickerTest, TabLeavingTheBoxTakesTheDateAndArrowsStillStep) {
  EXPECT_TRUE(type(QStringLiteral("2024/03/05"), Qt::Key_Tab).isEmpty());
  EXPECT_EQ(picker.date(), QDate(2024, 3, 5));
  // Over the whole text selected, as after a click and Ctrl+A.
  EXPECT_TRUE(type(QStringLiteral("2022/01/31"), Qt::Key_Tab, true).isEmpty());
  EXPECT_EQ(picker.date(), QDate(2022, 1, 31));
  // Backspace takes back a typed character.
  EXPECT_TRUE(type(QStringLiteral("2023/04/077\b")).isEmpty());
  EXPECT_EQ(picker.date(), QDate(2023, 4, 7));
  picker.setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClick(&picker, Qt::Key_Up);
  EXPECT_EQ(picker.date(), QDate(2024, 4, 7));
}

TEST_F(DatePickerTest, ADisabledPickerShowsItsDateInBlackOnSilver) {
  picker.setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
  picker.setEnabled(false);
  picker.resize(140, 24);
  const QImage image = picker.grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() / 2; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  // Grey text (128 and lighter) on silver would read as an empty box.
  EXPECT_LT(darkest, 60);
}

}  // namespace
