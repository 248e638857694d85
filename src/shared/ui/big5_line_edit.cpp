#include "shared/ui/big5_line_edit.h"

#include <QValidator>

#include <limits>

#include "platform/big5.h"
#include "shared/ui/big5_text.h"

namespace {

// Folds ASCII letters only: other scripts' cases are not the user's intent.
void foldAsciiToUpper(QString& text) {
  for (QChar& c : text)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
}

class Big5Validator : public QValidator {
 public:
  Big5Validator(bool upperCase, QObject* parent) : QValidator(parent), upperCase_(upperCase) {}

  State validate(QString& input, int& cursor) const override {
    joinLines(input, cursor);
    if (upperCase_) foldAsciiToUpper(input);
    return toBig5(input) ? Acceptable : Invalid;
  }

  void fixup(QString& input) const override {
    if (upperCase_) foldAsciiToUpper(input);
  }

 private:
  bool upperCase_;
};

}  // namespace

Big5LineEdit::Big5LineEdit(QWidget* parent, bool upperCase) : QLineEdit(parent), upperCase_(upperCase) {
  setValidator(new Big5Validator(upperCase, this));
  // A line edit cuts text past 32,767 characters without a word; a long
  // pasted text is kept whole, as the record keeps it.
  setMaxLength(std::numeric_limits<int>::max());
}

std::string Big5LineEdit::big5Text() const {
  // The validator keeps the text convertible; text set by code that is not
  // gives nothing rather than a cut copy.
  return toBig5(text()).value_or(std::string());
}

void Big5LineEdit::setBig5Text(std::string_view big5) { setText(QString::fromStdString(big5ToUtf8(big5))); }
