#include "shared/ui/big5_text.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include "platform/big5.h"

namespace {

class Big5Validator : public QValidator {
 public:
  Big5Validator(bool upperCase, QObject* parent) : QValidator(parent), upperCase_(upperCase) {}

  State validate(QString& input, int&) const override {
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
  std::string utf8 = text.toStdString();
  if (isAscii(utf8)) return utf8;
  return utf8ToBig5(utf8);
}

void acceptBig5Only(QLineEdit& edit, bool upperCase) { edit.setValidator(new Big5Validator(upperCase, &edit)); }
