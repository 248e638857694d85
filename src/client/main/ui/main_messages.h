#pragma once
// What the main window tells the user: its session, search and property
// actions.
#include <QString>

namespace mainMessage {
// The session: login, reconnection, the idle timer and the password.
inline const QString lostConnection = QStringLiteral("斷線了, 請從新連線.");
inline const QString cannotConnect = QStringLiteral("無法連線");
inline const QString wrongVersion = QStringLiteral("版本錯誤, 請更新版本.");
inline const QString idleClosed = QStringLiteral("30分鐘沒有任何動作, 己自動斷線.");
// A window's save logged in again after the idle close.
inline const QString idleLoggedInAgain = QStringLiteral("30分鐘沒有任何動作, 己自動斷線; 現已重新登入.");
inline const QString loginPasswordWrong = QStringLiteral("密碼錯誤");
inline const QString reconnectPasswordWrong = QStringLiteral("密碼錯誤.");
inline const QString cannotLogIn = QStringLiteral("無法登入.");
// The server closed the login unanswered (too many tries from this PC, or busy).
inline const QString serverDidNotAnswer = QStringLiteral("伺服器沒有回應, 請稍後再試.");
inline const QString reconnected = QStringLiteral("己成功連線");
inline const QString passwordNotChanged = QStringLiteral("密碼無法更改.");
inline const QString passwordChanged = QStringLiteral("密碼已成功更改.");
inline QString newMessages(int count) { return QStringLiteral("你有 ") + QString::number(count) + QStringLiteral(" 個新信息."); }

// The search and the property actions.
inline const QString numberWrong = QStringLiteral("數值錯誤.");
inline const QString askClearSelection = QStringLiteral("清除所有選擇資料嗎?");
inline const QString chooseRowFirst = QStringLiteral("請先選擇資料.");
inline const QString versionConflict = QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline const QString propertyExists = QStringLiteral("無法加入, 樓盤已存在.");
inline const QString cannotShow = QStringLiteral("無法顯示.");
inline const QString cannotChange = QStringLiteral("無法更改.");
inline QString askDelete(const QString& building) { return QStringLiteral("刪除 '%1'?").arg(building); }
inline QString cannotDelete(const QString& building) { return QStringLiteral("無法刪除 '%1'").arg(building); }
}  // namespace mainMessage
