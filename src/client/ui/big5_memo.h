#pragma once
// A memo whose text always has a Big5 form, as records keep texts: an edit
// that brings in a character Big5 lacks is undone at once, never cut, and the
// memo says which character it could not keep.
#include <QPlainTextEdit>

#include <string>
#include <string_view>

class Big5Memo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Big5Memo(QWidget* parent);

  std::string big5Text() const;
  void setBig5Text(std::string_view big5);

 private:
  void refuseWithoutBig5();

  QString accepted_;
};
