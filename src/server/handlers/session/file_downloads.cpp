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

// The archive holds the whole database, every password included: only the
// first administrator, who may see and change them all, gets it.
bool mayFetchBackups(const WWWconnection& con) {
  const std::optional<int32_t> mask = sessionPermissions(con);
  return mask && isFirstAdministrator(*mask);
}

// No settings row fails the command.
std::string latestArchive(const tolvarDatabase& db) {
  dbCursor<BackupRecord> settings;
  settings.select();
  return latestArchivePath(settings.currentRecord(), db.rootPath(), db.databaseName());
}

}  // namespace

bool sendClientProgram(WWWconnection& con) {
  tolvarDatabase& db = workerDatabase();
  if (!beginSessionCommand(con)) return false;
  db.commit();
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
  if (!beginSessionCommand(con)) return false;
  const std::optional<std::filesystem::path> path =
      mayFetchBackups(con) ? std::optional(latestArchive(db)) : std::nullopt;
  // Committed before any byte goes out, so no lock is held during the transfer.
  db.commit();
  if (!path) {
    sendNoFile(con);
    return true;
  }
  std::ifstream file(*path, std::ios::binary);
  const std::optional<uint32_t> size = file ? replySize(file) : std::nullopt;
  if (!size) {
    sendNoFile(con);
    return true;
  }
  return sendStreamFile(con, path->filename().string(), file, *size);
}
