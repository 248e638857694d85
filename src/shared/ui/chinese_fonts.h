#pragma once
// The windows ask for the Big5 font families "細明體" (forms and labels) and
// "MingLiU" (buttons); these are substituted by the installed Traditional
// Chinese font, so Chinese texts show as characters, never as boxes.
#include <QString>

inline const QString formFontFamily = QStringLiteral("細明體");
inline const QString buttonFontFamily = QStringLiteral("MingLiU");

// Registers the substitutes and makes "細明體" the application's default
// family. Called by both programs once their QApplication exists.
void installChineseFonts();
