/*
 * Lets a date-time picker take a whole date typed as text instead of section by section. A digit
 * on the year section, or over fully selected text, starts typed_ and detaches the line edit's
 * validator; later keys edit typed_, and showTyped draws it. Focus loss, Tab or any other key
 * calls takeTyped, which reads the text with readTypedDate and sets the date if it is in range;
 * showDate then redraws the date and restores the validator. Escape drops the typing.
 */
#include "shared/ui/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <array>

#include "shared/ui/date_conversion.h"
#include "shared/ui/message_boxes.h"

namespace {

const QString refusal = QStringLiteral("日期錯誤: 請輸入年/月/日, 例如 2024/03/05.");

bool isDateCharacter(QChar c) { return c.isDigit() || c == u'/' || c == u'-' || c == u'.'; }

// The parts of a typed date: year, then month and day when typed.
std::optional<std::array<int, 3>> typedParts(const QString& text, QDate before) {
  // Takes a four-digit year, then optionally a month and then a day of one or two digits, each
  // after '/', '.' or '-'; each separator is matched on its own, so "2024/3-5" matches too.
  static const QRegularExpression separated(QStringLiteral(R"(^(\d{4})(?:[/.-](\d{1,2})(?:[/.-](\d{1,2}))?)?$)"));
  static const QRegularExpression joined(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})$)"));
  // The eight-digit form is tried first: "20240305" gives 2024, 3, 5.
  QRegularExpressionMatch match = joined.match(text);
  if (!match.hasMatch()) match = separated.match(text);
  if (!match.hasMatch()) return std::nullopt;
  // A part that was not typed comes from before: "2024-3" on 2023/07/15 gives 2024, 3, 15.
  auto part = [&match](int n, int otherwise) {
    return match.captured(n).isEmpty() ? otherwise : match.captured(n).toInt();
  };
  return std::array<int, 3>{part(1, before.year()), part(2, before.month()), part(3, before.day())};
}

}  // namespace

std::optional<QDate> readTypedDate(const QString& text, QDate before) {
  const auto parts = typedParts(text.trimmed(), before);
  if (!parts) return std::nullopt;
  // Fails on impossible dates: "2024/02/30", or "2024/02" while the old date is 31 January, which
  // yields 2024/02/31.
  const QDate date((*parts)[0], (*parts)[1], (*parts)[2]);
  if (!date.isValid()) return std::nullopt;
  return date;
}

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  keepWithinStampRange(*this);
  setCalendarPopup(true);
  keepTextBlack();
}

std::optional<QString> DatePicker::typedText() const { return typed_; }

bool DatePicker::wholeTextSelected() const { return lineEdit()->selectedText() == lineEdit()->text(); }

void DatePicker::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Only the keypad modifier is ignored, so keypad digits count while Ctrl or Alt combinations do
  // not.
  const bool dateCharacter = text.size() == 1 && isDateCharacter(text.front()) &&
                             (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (typed_) {
    if (dateCharacter) {
      typed_->append(text);
      showTyped();
      return;
    }
    if (event->key() == Qt::Key_Backspace) {
      typed_->chop(1);
      showTyped();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      typed_.reset();
      showDate();
      return;
    }
    // Any other key, Enter included, first ends the typing and then reaches the picker as usual.
    takeTyped();
  } else if (dateCharacter && text.front().isDigit() && (currentSection() == YearSection || wholeTextSelected())) {
    // Typing from the year on starts a whole date. The picker's own
    // validator would rework a part typed date into the shown one.
    typed_ = text;
    sectionValidator_ = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    showTyped();
    return;
  }
  QDateTimeEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  if (typed_) takeTyped();
  QDateTimeEdit::focusOutEvent(event);
}

// Tab after a typed date leaves the box, as it does from any other box,
// instead of moving on to the month.
bool DatePicker::focusNextPrevChild(bool next) {
  if (!typed_) return QDateTimeEdit::focusNextPrevChild(next);
  takeTyped();
  return QWidget::focusNextPrevChild(next);
}

void DatePicker::changeEvent(QEvent* event) {
  QDateTimeEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) keepTextBlack();
}

void DatePicker::showTyped() {
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->setText(*typed_);
  lineEdit()->setCursorPosition(static_cast<int>(typed_->size()));
}

void DatePicker::showDate() {
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->setText(textFromDateTime(dateTime()));
  lineEdit()->setValidator(sectionValidator_);
}

void DatePicker::takeTyped() {
  const QString text = *typed_;
  // Cleared first, so a focus-out while the refusal box is open finds nothing left to take.
  typed_.reset();
  const QDateTime before = dateTime();
  const std::optional<QDate> date = readTypedDate(text, before.date());
  const QDateTime wanted = date ? QDateTime(*date, before.time()) : QDateTime();
  const bool taken = wanted.isValid() && wanted >= minimumDateTime() && wanted <= maximumDateTime();
  if (taken) setDateTime(wanted);
  showDate();
  if (!taken) showInfo(refusal, this);
}

// A disabled picker's grey text on a silver box reads as no date at all.
void DatePicker::keepTextBlack() {
  QPalette colours = palette();
  // Returns when the text is already black: setPalette raises a PaletteChange, which calls this
  // again through changeEvent and would loop without this check.
  if (colours.color(QPalette::Disabled, QPalette::Text) == QColor(Qt::black)) return;
  colours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  colours.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
  colours.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
  setPalette(colours);
}
