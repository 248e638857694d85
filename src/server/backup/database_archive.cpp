/*
 * Takes one database file out of an archive and checks it. extractDatabase deletes any old copy
 * first, so a leftover file cannot pass as restored. It then restores with a callback that skips
 * every other file and hands the result to isSoundDatabase. isSoundDatabase requires the 16-byte
 * SQLite header, a read-write open and "ok" as the first row of the integrity check. problem holds
 * the text from whichever step failed.
 */
#include "server/backup/database_archive.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "server/backup/backup_file.h"

namespace {

bool hasDatabaseHeader(const std::string& path) {
  // The size is given explicitly so that the trailing NUL is part of the 16 bytes compared.
  constexpr std::string_view kHeader {"SQLite format 3\0", 16};
  std::ifstream in(path, std::ios::binary);
  std::string header(kHeader.size(), '\0');
  // A file shorter than the header fails the read and so is rejected.
  return in.read(header.data(), static_cast<std::streamsize>(header.size())) && header == kHeader;
}

// The first row of PRAGMA integrity_check: "ok" for a sound database.
std::string integrityCheck(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  std::string result = sqlite3_errmsg(db);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    // A NULL column becomes an empty string, which is not "ok".
    result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return result;
}

}  // namespace

bool isSoundDatabase(const std::string& path, std::string* problem) {
  std::string why;
  if (!hasDatabaseHeader(path)) {
    why = "not an SQLite database";
  } else {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // sqlite3_open_v2 can hand back a handle even when it fails, and that handle's message is
      // used when there is one.
      why = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
    } else {
      const std::string check = integrityCheck(db);
      if (check != "ok") why = "integrity check: " + check;
    }
    // The handle is closed on every branch; sqlite3_close accepts a null pointer.
    sqlite3_close(db);
  }
  if (problem != nullptr) *problem = why;
  return why.empty();
}

ExtractedDatabase extractDatabase(const std::string& archiveName, const std::string& folder,
                                  const std::string& databaseFileName) {
  ExtractedDatabase result;
  result.path = (std::filesystem::path(folder) / databaseFileName).string();
  TBackupFile restorer;
  restorer.OnRestoreFile = [&](TBackupFile&, std::string& target, std::int32_t, bool& doRestore) {
    // Only the final component of the target is compared, so the file is kept at whatever folder
    // depth the archive stores it.
    doRestore = doRestore && std::filesystem::path(target).filename() == databaseFileName;
  };
  // Each error overwrites the last, so problem keeps the most recent text.
  restorer.OnError = [&](TBackupFile&, int, const std::string& text) { result.problem = text; };
  std::error_code ec;
  std::filesystem::remove(result.path, ec);
  try {
    // Exceptions from Restore are caught below and become the problem text instead of leaving this
    // function.
    if (!restorer.Restore(archiveName, folder)) {
      if (result.problem.empty()) result.problem = "archive incomplete or missing";
      return result;
    }
  } catch (const std::exception& e) {
    result.problem = e.what();
    return result;
  }
  // A restore can succeed without writing the file when the archive does not hold it.
  if (!std::filesystem::is_regular_file(result.path, ec)) {
    result.problem = "the archive holds no " + databaseFileName;
    return result;
  }
  result.sound = isSoundDatabase(result.path, &result.problem);
  return result;
}
