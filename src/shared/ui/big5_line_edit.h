#pragma once
// A line edit whose text always has a Big5 form, as records and the wire keep
// texts: typed or pasted text with a character that Big5 lacks is refused as
// it is entered, never cut, and the edit says which character it could not
// keep; pasted lines are joined by blanks (joinLines).
// An upper-case edit folds ASCII letters as they are
// typed (before any conversion, so Big5 bytes are never touched).
#include <QLineEdit>

#include <string>
#include <string_view>

class Big5LineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit Big5LineEdit(QWidget* parent, bool upperCase = false);

  bool upperCase() const { return upperCase_; }
  // The text as Big5 bytes.
  std::string big5Text() const;
  void setBig5Text(std::string_view big5);

 private:
  bool upperCase_;
};
