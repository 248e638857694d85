/*
 * Keeps the texts as inline QString constants so every file that includes them shares one copy,
 * plus two builders that put the receiver's name between single quotes.
 */
#pragma once
// What the employee message windows tell the user.
#include <QString>

namespace messageWindowText {
inline const QString enterMessage = QStringLiteral("請輸入信息.");
inline const QString messageNotStorable = QStringLiteral("信息有不能儲存的字.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline const QString chooseRowFirst = QStringLiteral("請先選擇資料.");
// Shown in updateActionExecute when the record cannot be fetched before viewing.
inline const QString cannotOpen = QStringLiteral("無法更改.");
inline const QString changedMeanwhile = QStringLiteral("這記錄已有其他使用者更改了, 不能更改.");
inline const QString cannotChange = QStringLiteral("不能更改.");
inline const QString nothingToPrint = QStringLiteral("沒有資料.");
// For receiver X the question reads 刪除給予 'X' 的信息嗎?
inline QString askDelete(const QString& receiver) {
  return QStringLiteral("刪除給予 '") + receiver + QStringLiteral("' 的信息嗎?");
}
inline QString cannotDelete(const QString& receiver) {
  return QStringLiteral("無法刪除給予 '") + receiver + QStringLiteral("' 的信息");
}
}  // namespace messageWindowText
