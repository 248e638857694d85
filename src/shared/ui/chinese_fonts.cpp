#include "shared/ui/chinese_fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void installChineseFonts() {
  // The Taiwan cut first: its glyphs are the traditional forms Big5 texts use.
  const QStringList substitutes = {QStringLiteral("AR PL UMing TW"),
                                   QStringLiteral("AR PL UMing HK"),
                                   QStringLiteral("AR PL UMing CN")};
  QFont::insertSubstitutions(formFontFamily, substitutes);
  QFont::insertSubstitutions(buttonFontFamily, substitutes);
  QFont font = QApplication::font();
  font.setFamilies({formFontFamily});
  QApplication::setFont(font);
}
