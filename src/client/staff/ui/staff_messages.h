/*
 * Holds the texts that the employee list and editor show in message boxes; two of them take the
 * employee id to name the row.
 */
#pragma once
// What the employee windows tell the user.
#include <QString>

namespace staffMessage {
inline const QString noSelection = QStringLiteral("沒有選擇資料.");
inline const QString versionConflict = QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.");
inline const QString cannotChange = QStringLiteral("不能更改.");
inline const QString idExists = QStringLiteral("編號已存在.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline const QString remarkNotStorable = QStringLiteral("備註有不能儲存的字.");
inline const QString cannotDeleteSelf = QStringLiteral("不能刪除自己的資料.");
// The id goes between single quotes, e.g. 刪除資料編號 'A01' 嗎?
inline QString askDeleteId(const QString& id) { return QStringLiteral("刪除資料編號 '") + id + QStringLiteral("' 嗎?"); }
inline QString cannotDeleteId(const QString& id) { return QStringLiteral("無法刪除編號 '") + id + u'\''; }
}  // namespace staffMessage
