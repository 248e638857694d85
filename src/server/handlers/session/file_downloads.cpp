// Commands 0 and 2: the client program file and the newest backup archive.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "db/cursor.h"
#include "server/backup/backup_rotation.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/session/raw_file_reply.h"
#include "server/handlers/session/session_employee.h"
#include "server/handlers/session/session_handlers.h"
#include "server/handlers/session/tzlib.h"
#include "server/handlers/session/worker_database.h"
#include "shared/protocol/connection.h"
#include "shared/records/backup_record.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"

namespace {

constexpr int clientCompressionLevel = 6;

// Size of an open file, or nothing when it cannot go in a raw reply.
std::optional<uint32_t> replySize(std::istream& file) {
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size < 0 || static_cast<uint64_t>(size) > largestRawReply) return std::nullopt;
  return static_cast<uint32_t>(size);
}

// The archive holds the whole database, passwords included.
bool mayFetchBackups(const WWWconnection& con) {
  const std::optional<int32_t> mask = sessionPermissions(con);
  return mask && hasPermission(*mask, permAdvancedSettings);
}

// Read and committed before any byte of the file goes out, so no lock is
// held during the transfer. No settings row fails the command.
std::string latestArchive(tolvarDatabase& db) {
  dbCursor<BackupRecord> settings;
  settings.select();
  const BackupRecord current = settings.currentRecord();
  db.commit();
  return latestArchivePath(current, db.rootPath(), db.databaseName());
}

}  // namespace

bool sendClientProgram(WWWconnection& con) {
  tolvarDatabase& db = workerDatabase();
  const std::filesystem::path path = std::filesystem::path(db.rootPath()) / clientProgramName;
  std::ifstream file(path, std::ios::binary);
  if (!file) throw dbException(dbException::DatabaseError, "cannot open " + path.string());
  const std::optional<uint32_t> size = replySize(file);
  if (!size || *size == 0) {
    sendNoFile(con);
    return true;
  }
  std::stringstream packed;
  TZlib zlib;
  if (zlib.compress(file, packed, clientCompressionLevel) != 0)
    throw dbException(dbException::DatabaseError, "cannot compress " + path.string());
  sendMemoryFile(con, clientProgramName, packed.view());
  return true;
}

bool sendLatestBackup(WWWconnection& con) {
  tolvarDatabase& db = workerDatabase();
  db.beginTransaction(dbSharedLock);
  if (!mayFetchBackups(con)) {
    sendNoFile(con);
    return true;
  }
  const std::filesystem::path path = latestArchive(db);
  std::ifstream file(path, std::ios::binary);
  const std::optional<uint32_t> size = file ? replySize(file) : std::nullopt;
  if (!size) {
    sendNoFile(con);
    return true;
  }
  return sendStreamFile(con, path.filename().string(), file, *size);
}
