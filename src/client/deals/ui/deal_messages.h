#pragma once
// The deal windows' messages to the user.
#include <QString>

namespace dealMessage {

inline const QString cannotShow = QStringLiteral("無法顯示.");
inline const QString cannotChange = QStringLiteral("無法更改.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline const QString contactNotChanged = QStringLiteral("不能更改.");
inline const QString notDeleted = QStringLiteral("不能刪除.");
inline const QString noRightToChange = QStringLiteral("沒有權限更改.");
inline const QString noRightToDelete = QStringLiteral("沒有權限刪除.");
inline const QString enterAmount = QStringLiteral("請輸入金額.");
inline const QString saveFirst = QStringLiteral("請先儲存樓盤資料,才可以使用這功能.");

// A typed number that does not read as one.
inline QString notANumber(const QString& text) { return u'\'' + text + QStringLiteral("' 不是有效的數字."); }
// Asks before a row named `what` (a contact's name) is deleted.
inline QString askDelete(const QString& what) { return QStringLiteral("刪除 '%1' 嗎?").arg(what); }
// A list's price filter that is no number.
inline QString priceFilterRefused(const QString& text) { return notANumber(text); }

}  // namespace dealMessage
