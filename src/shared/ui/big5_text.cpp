#include "shared/ui/big5_text.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include "platform/big5.h"

namespace {

class Big5Validator : public QValidator {
 public:
  Big5Validator(bool upperCase, QObject* parent) : QValidator(parent), upperCase_(upperCase) {}

  State validate(QString& input, int& cursor) const override {
    joinLines(input, cursor);
    if (upperCase_) {
      for (QChar& c : input)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    return toBig5(input) ? Acceptable : Invalid;
  }

 private:
  bool upperCase_;
};

}  // namespace

namespace {

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Most texts of a list are numbers and codes: those skip the conversion.
QString fromBig5(const std::string& big5Text) {
  return isAscii(big5Text) ? QString::fromLatin1(big5Text.data(), static_cast<qsizetype>(big5Text.size()))
                           : QString::fromStdString(big5ToUtf8(big5Text));
}

std::optional<std::string> toBig5(const QString& text) {
  // Records and the wire end a text at its first NUL.
  if (text.contains(QChar(0))) return std::nullopt;
  std::string utf8 = text.toStdString();
  if (isAscii(utf8)) return utf8;
  return utf8ToBig5(utf8);
}

void joinLines(QString& text, int& cursor) {
  if (!text.contains(u'\n') && !text.contains(u'\r')) return;
  QString joined;
  joined.reserve(text.size());
  int movedCursor = cursor;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pairedReturn = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (pairedReturn) {
      if (i < cursor) --movedCursor;
      continue;  // the LF that follows becomes the blank
    }
    joined += text[i] == u'\n' || text[i] == u'\r' ? QChar(u' ') : text[i];
  }
  text = joined;
  cursor = movedCursor;
}

void acceptBig5Only(QLineEdit& edit, bool upperCase) { edit.setValidator(new Big5Validator(upperCase, &edit)); }
