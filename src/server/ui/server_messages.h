#pragma once
// What the server window and its setup dialog tell the user.
#include <QString>

namespace serverMessage {
inline const QString databaseOpenFailed = QStringLiteral("資料庫開啟錯誤.");
inline const QString databaseFromNewerVersion =
    QStringLiteral("資料庫已由較新版本的伺服器更新, 請用新版本的伺服器開啟.");
inline const QString databaseInUse = QStringLiteral("資料庫不能同時開啟.");
inline const QString portChangeNeedsRestart = QStringLiteral("更改 Port 值後, 需要重新執行系統, 才會生效.");
}  // namespace serverMessage
