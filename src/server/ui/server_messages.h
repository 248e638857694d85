/*
 * Holds the fixed texts that the server window and its setup dialog show, with two builders that
 * place an address or a port number inside a sentence.
 */
#pragma once
// What the server window and its setup dialog tell the user.
#include <QString>

namespace serverMessage {
inline const QString databaseOpenFailed = QStringLiteral("資料庫開啟錯誤.");
inline const QString databaseFromNewerVersion =
    QStringLiteral("資料庫已由較新版本的伺服器更新, 請用新版本的伺服器開啟.");
inline const QString databaseInUse = QStringLiteral("資料庫不能同時開啟.");
inline const QString portChangeNeedsRestart = QStringLiteral("更改 Port 值後, 需要重新執行系統, 才會生效.");
inline const QString serverOpened = QStringLiteral("伺服器已開啟, 你可以用客戶端輸入以下網站址連接這個伺服器:");
inline QString clientDownload(const QString& address) {
  return QStringLiteral("客戶端系統可以在 ") + address + QStringLiteral(" 下載. ");
}
// For example, portNotOpened(8080) names port 8080 and tells the operator to change the port
// through the server settings button.
inline QString portNotOpened(int port) {
  return QStringLiteral("伺服器不能在 Port ") + QString::number(port) +
         QStringLiteral(" 開啟, 請按 [伺服器設定] 鈕更改 Port 再開啟伺服器.");
}
}  // namespace serverMessage
