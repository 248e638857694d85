#pragma once
// The date picker of every window: the date alone on screen ("2024/03/05"),
// the time of day kept in the value, only dates a stored stamp holds (1970 to
// 2038), a calendar to drop down.
//
// Digits typed from the year on are read as one date when the agent leaves
// the box or presses Enter: "2024/03/05", "2024-3-5", "2024.3.5" or
// "20240305"; a year alone ("2024") or a year and month keep the rest of the
// old date. A text that reads as no such date is refused with a box and the
// old date stays. (Qt's own section editing drops a year typed before "/".)
//
// Disabled, the picker still shows its date in black: a read-only date must
// stay readable.
#include <QDate>
#include <QDateTimeEdit>
#include <QString>

#include <optional>

class QValidator;

class DatePicker : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent);

  // The text being typed as a date, or nothing while none is.
  std::optional<QString> typedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;

 private:
  bool wholeTextSelected() const;
  void showTyped();
  // Back to the picker's date, as its own sections show it.
  void showDate();
  // Ends the typing: takes the date it reads as, or refuses it.
  void takeTyped();
  void keepTextBlack();

  std::optional<QString> typed_;
  const QValidator* sectionValidator_ = nullptr;
};

// The date a typed text stands for, its missing parts from `before`; nothing
// when it reads as no date.
std::optional<QDate> readTypedDate(const QString& text, QDate before);
