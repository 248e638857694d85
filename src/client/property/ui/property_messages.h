#pragma once
// What the property editor and its contact, event and deal tabs tell the user
// (the deal windows' own messages are dealMessage's).
#include <QString>

namespace propertyMessage {
inline const QString propertyNotFound = QStringLiteral("找不到樓盤.");
inline const QString wholeNumberWrong = QStringLiteral("整數數值錯誤.");
inline const QString enterSummary = QStringLiteral("請輸入摘要");

// Contacts and events.
inline const QString versionConflict = QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.");
inline const QString cannotChange = QStringLiteral("不能更改.");
inline const QString cannotDelete = QStringLiteral("不能刪除.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline const QString othersEvent = QStringLiteral("不能刪除其他人的事項.");
inline QString askDelete(const QString& what) { return QStringLiteral("刪除 '%1' 嗎?").arg(what); }

// New deals from the property.
inline const QString cannotConvertToSale = QStringLiteral("無法轉為成交.");
inline const QString saleConverted = QStringLiteral("成交資料已成功建立.");
inline const QString cannotAddSale = QStringLiteral("無法加入成交.");
inline const QString saleAdded = QStringLiteral("成交資料已成功加立.");
inline const QString cannotConvertToRent = QStringLiteral("無法轉為出租.");
inline const QString rentConverted = QStringLiteral("出租資料已成功建立.");
inline const QString cannotAddRent = QStringLiteral("無法加入出租.");
inline const QString rentAdded = QStringLiteral("出租資料已成功加立.");
inline QString askDeleteSale(const QString& date) { return QStringLiteral("刪除 '%1' 成交嗎?").arg(date); }
}  // namespace propertyMessage
