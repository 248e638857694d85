#pragma once
// What the print preview and the mortgage calculator tell the user.
#include <QString>

namespace printMessage {
inline const QString pageBelowZero = QStringLiteral("頁數不能少過零.");
inline const QString pageBeyondTotal = QStringLiteral("頁數不能太過總頁數.");
inline const QString paperSizeWrong = QStringLiteral("紙張大小錯誤.");
inline const QString pageRangeWrong = QStringLiteral("頁數範圍錯誤.");
inline const QString cannotPrint = QStringLiteral("無法列印.");
inline const QString unavailable = QStringLiteral("無法使用這功能.");
inline const QString askReplaceFile = QStringLiteral("檔案存在, 取代它嗎?");
inline QString cannotExportTo(const QString& fileName) { return QStringLiteral("無法輸出到") + fileName + u'.'; }
inline const QString rateRangeTooWide = QStringLiteral("利率範圍太大.");
inline const QString loanRateZero = QStringLiteral("借貸率不能是零.");
// A typed number that does not read as one.
inline QString notANumber(const QString& text) { return u'\'' + text + QStringLiteral("' 不是有效的數字."); }
// The lowest rate of a table that is no rate to show.
inline QString rateWrong(const QString& text) { return text + QStringLiteral("利率錯誤."); }
}  // namespace printMessage
