/*
 * Fixed Chinese texts as inline constants, so every file that includes this header shares one
 * definition of each. Three small functions put a fixed text after a file name, folder name or
 * disk number, and the last two entries name file types for the file dialogs' type column.
 */
#pragma once
// What the backup window tells the user.
#include <QString>

namespace backupMessage {
inline const QString backupFailed = QStringLiteral("備份失敗.");
inline const QString backupDone = QStringLiteral("備份完成.");
inline const QString fileMissing = QStringLiteral("檔案不存在.");
inline const QString askRestore = QStringLiteral("修復會取代現有的資料庫, 確定嗎?");
inline const QString restoreFailed = QStringLiteral("修復失敗.");
inline const QString restoreDoneRestart = QStringLiteral("修復完成. 請重新執行程式.");
inline const QString restoreFailedRestart = QStringLiteral("修復失敗. 請重新執行程式.");
inline const QString sameFolders = QStringLiteral("兩個備份位置不能相同.");
inline const QString tooManySlots = QStringLiteral("保留數目必須小過128.");
inline const QString hourTooLarge = QStringLiteral("每小時必須小過128.");
inline const QString hourlyWithoutExit = QStringLiteral("如選擇每小時, 必須選擇每次離開");
inline const QString hourNotPositive = QStringLiteral("每小時必須輸入-127.");
// The file name comes first, with the question right after it and no space between.
inline QString askReplace(const QString& file) { return file + QStringLiteral("已存在, 取代它嗎?"); }
inline QString folderMissing(const QString& folder) { return folder + QStringLiteral("資料夾不存在."); }
// The disk number is appended as decimal digits, so disk 2 gives a text ending in "#2".
inline QString insertDisk(int diskId) { return QStringLiteral("請輸入磁碟片#") + QString::number(diskId); }
// The file dialogs' 型態 column: an archive, or another file by its suffix.
inline const QString archiveType = QStringLiteral("備份檔案");
// An empty suffix gives the bare word for a file; otherwise the suffix comes first, then a space
// and the word. The name-only icon provider passes the suffix in upper case.
inline QString fileType(const QString& suffix) {
  return suffix.isEmpty() ? QStringLiteral("檔案") : suffix + QStringLiteral(" 檔案");
}
}  // namespace backupMessage
