#include "shared/ui/big5_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

#include "platform/big5.h"
#include "shared/ui/message_boxes.h"

namespace {

// Folds ASCII letters only: other scripts' cases are not the user's intent.
void foldAsciiToUpper(QString& text) {
  for (QChar& c : text)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
}

class Big5Validator : public QValidator {
 public:
  Big5Validator(bool upperCase, QLineEdit& edit) : QValidator(&edit), upperCase_(upperCase), edit_(edit) {}

  State validate(QString& input, int& cursor) const override {
    joinLines(input, cursor);
    if (upperCase_) foldAsciiToUpper(input);
    if (toBig5(input)) return Acceptable;
    sayCharacterRefused(edit_, input);
    return Invalid;
  }

  void fixup(QString& input) const override {
    if (upperCase_) foldAsciiToUpper(input);
  }

 private:
  bool upperCase_;
  QLineEdit& edit_;
};

// Set on a box while its notice waits to be shown.
const char* const refusalPending = "big5RefusalPending";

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

void acceptBig5Only(QLineEdit& edit, bool upperCase) { edit.setValidator(new Big5Validator(upperCase, edit)); }

QString firstCharacterWithoutBig5(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    if (!toBig5(character)) return character;
    i += length;
  }
  return {};
}

QString characterRefusal(const QString& character) {
  const QList<uint> codePoints = character.toUcs4();
  const bool printable = !codePoints.isEmpty() && QChar::isPrint(static_cast<char32_t>(codePoints.front()));
  return printable ? QStringLiteral("「%1」字不能儲存.").arg(character) : QStringLiteral("有不能儲存的字.");
}

void sayCharacterRefused(QWidget& box, const QString& refusedText) {
  // One notice for one refused entry, however often the box checks it.
  if (box.property(refusalPending).toBool()) return;
  box.setProperty(refusalPending, true);
  const QString message = characterRefusal(firstCharacterWithoutBig5(refusedText));
  QPointer<QWidget> guarded(&box);
  QMetaObject::invokeMethod(
      &box,
      [guarded, message] {
        if (!guarded) return;
        showInfo(message, guarded->window());
        if (guarded) guarded->setProperty(refusalPending, false);
      },
      Qt::QueuedConnection);
}
