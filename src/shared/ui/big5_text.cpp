#include "shared/ui/big5_text.h"

#include <QLineEdit>
#include <QValidator>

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

QString fromBig5(const std::string& big5Text) { return QString::fromStdString(big5ToUtf8(big5Text)); }

std::optional<std::string> toBig5(const QString& text) { return utf8ToBig5(text.toStdString()); }

void acceptBig5Only(QLineEdit& edit, bool upperCase) { edit.setValidator(new Big5Validator(upperCase, &edit)); }
