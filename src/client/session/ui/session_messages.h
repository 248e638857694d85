#pragma once
// What the login, server setup and password windows tell the user.
#include <QString>

namespace sessionMessage {
inline const QString enterId = QStringLiteral("請輸入編號.");
inline const QString enterPassword = QStringLiteral("請輸入密碼.");
inline const QString newPasswordsDiffer = QStringLiteral("兩個新密碼不相同.");
inline const QString oldPasswordWrong = QStringLiteral("舊密碼錯誤.");
inline QString notAPort(const QString& text) { return u'\'' + text + QStringLiteral("' 不是有效的 Port 值."); }
}  // namespace sessionMessage
