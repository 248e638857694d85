#include "server/database/first_run.h"

#include "db/cursor.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"

namespace {
constexpr int32_t defaultPort = 8001;
constexpr int32_t defaultPageSize = 32;
constexpr int32_t defaultClients = 2;

Employee firstAdministrator() {
  Employee admin;
  admin.id = "ADMIN";
  admin.name = "Adminstrator";
  admin.password = "QARVO";
  // Every item of the employee editor and the two bits that make it the first administrator.
  admin.permission = firstAdministratorPermissions;
  admin.hdsn = 0;
  return admin;
}
}  // namespace

ServerSetup newDatabaseSettings() {
  ServerSetup setup;
  setup.port = defaultPort;
  setup.autoStart = true;
  setup.maxCount = defaultPageSize;
  setup.maxClient = defaultClients;
  setup.dataVersion = 0;
  return setup;
}

std::optional<ServerSetup> readServerSettings(dbDatabase& db) {
  dbCursor<ServerSetup> setup(dbCursorViewOnly, &db);
  if (setup.select() == 0) return std::nullopt;
  return setup.currentRecord();
}

ServerSetup createFirstRunRecords(dbDatabase& db) {
  if (!db.inWriteTransaction()) db.beginTransaction(dbExclusiveLock);
  Employee admin = firstAdministrator();
  // Stored with its own oid, which clients read from the record itself.
  db.insert(admin);

  ServerSetup setup = newDatabaseSettings();
  db.insert(setup);
  return setup;
}
