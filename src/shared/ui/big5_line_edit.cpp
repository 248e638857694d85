#include "shared/ui/big5_line_edit.h"

#include <limits>

#include "platform/big5.h"
#include "shared/ui/big5_text.h"

Big5LineEdit::Big5LineEdit(QWidget* parent, bool upperCase) : QLineEdit(parent), upperCase_(upperCase) {
  acceptBig5Only(*this, upperCase);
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
