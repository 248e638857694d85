// What the durability tests watch from outside, under strace: one insert the
// server acknowledges, or an archive written and then restored. It prints
// what the watcher needs to tell the calls apart, one "name value" a line.
//
//   traced_scenario insert
//   traced_scenario archive FOLDER
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "db/db.h"
#include "server/backup/backup_file.h"
#include "server/backup/live_database_backup.h"
#include "server/backup/staged_restore.h"
#include "server/database/tolvar_database.h"
#include "shared/records/lookup.h"
#include "shared/records/register_tables.h"
#include "shared/wire/record_wire.h"
#include "support/temp_folder.h"
#include "support/test_client.h"
#include "support/test_server.h"

namespace {

// Prints the server's port and database file so the watcher can find the server's socket and the
// database's -wal log. It then logs in as the administrator and inserts one District through the
// insert command. Exit code 2 means the login failed, 3 the request failed, 4 no positive oid came
// back, and 0 the insert was acknowledged.
int acknowledgedInsert() {
  testserver::TestServer server;
  std::cout << "port " << server.port() << "\n"
            << "database " << server.database().getFileName() << std::endl;
  testserver::TestClient client(server.port());
  if (client.login() != server.adminOid()) return 2;
  District district;
  district.name = "Wan Chai";
  // The table's name goes on the wire before the record.
  client.con.writeString("District");
  writeLookup(district, client.con);
  if (!client.request(command::insert)) return 3;
  const int32_t oid = client.con.readInt32();
  std::cout << "inserted " << oid << std::endl;
  return oid > 0 ? 0 : 4;
}

// Commits one District to Kestrelon.mem in the given folder, writes the database to the archive
// Kestrelon1.tbk, then restores that archive over the live file. The printed archive and restored
// paths are the names the watcher looks for as rename targets. Exit codes 2, 3 and 4 mark a failed
// open, archive or restore.
int archiveAndRestore(const std::string& folder) {
  registerRecordTables();
  InWorkingFolder here(folder);
  const std::string archive = (std::filesystem::path(folder) / "Kestrelon1.tbk").string();
  tolvarDatabase db;
  if (!db.open("Kestrelon")) return 2;
  const std::string live = db.getFileName();
  db.beginTransaction(dbExclusiveLock);
  District district;
  district.name = "Mong Kok";
  db.insert(district);
  db.commit();
  TBackupFile backup;
  if (!writeLiveDatabaseArchive(backup, db, archive)) return 3;
  std::cout << "archive " << archive << std::endl;
  StagedRestore staged(archive, live);
  // The live database is closed before replaceLiveDatabase puts the archive in its place.
  db.close();
  if (!staged.sound() || !staged.replaceLiveDatabase()) return 4;
  std::cout << "restored " << live << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "insert") return acknowledgedInsert();
  if (mode == "archive" && argc > 2) return archiveAndRestore(argv[2]);
  // Any other arguments print the usage and exit with 1.
  std::cerr << "usage: traced_scenario insert | archive FOLDER" << std::endl;
  return 1;
}
