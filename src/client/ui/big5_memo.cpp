/*
 * Keeps a plain-text memo whose whole text can be written in Big5, bringing back the last accepted
 * text when an edit breaks that.
 */
#include "client/ui/big5_memo.h"

#include <QTextCursor>

#include "platform/big5.h"
#include "shared/ui/big5_text.h"

Big5Memo::Big5Memo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &Big5Memo::refuseWithoutBig5);
}

std::string Big5Memo::big5Text() const { return toBig5(toPlainText()).value_or(std::string()); }

void Big5Memo::setBig5Text(std::string_view big5) {
  setPlainText(QString::fromStdString(big5ToUtf8(big5)));
}

// accepted_ follows each edit that passes, setBig5Text included. On a refusal the old text returns
// with signals blocked, so this handler does not run again. The cursor is clamped to the old
// text's length: at position 5 over an accepted "ab", it lands at 2.
void Big5Memo::refuseWithoutBig5() {
  const QString text = toPlainText();
  if (toBig5(text)) {
    accepted_ = text;
    return;
  }
  sayCharacterRefused(*this, text);
  const int position = textCursor().position();
  const QSignalBlocker quiet(this);
  setPlainText(accepted_);
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::min<int>(position, static_cast<int>(accepted_.size())));
  setTextCursor(cursor);
}
