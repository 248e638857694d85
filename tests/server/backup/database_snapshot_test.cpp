// Backing up the live database through a snapshot.
#include <sqlite3.h>

#include "backup_fixture.h"
#include "db/database.h"
#include "server/backup/database_archive.h"
#include "server/backup/database_snapshot.h"

namespace {

// Opens an existing file without creating it and returns the Note row count, or -1 when the query
// cannot be prepared or gives no row.
int rowCount(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* statement = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Note", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    count = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

void exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

TEST_F(BackupTest, ArchivesAConsistentSnapshotUnderTheDatabaseName) {
  const std::string file = path("live/Kestrelon.mem");
  fs::create_directories(path("live"));
  dbDatabase db;
  ASSERT_TRUE(db.open("Kestrelon", file.c_str()));
  exec(db.connection(), "CREATE TABLE Note(text TEXT); INSERT INTO Note VALUES('a'), ('b');");

  // Another connection commits while this thread's read transaction is open:
  // the snapshot is the state that transaction sees.
  db.beginTransaction(dbSharedLock);
  // Stepping a read inside the transaction makes it pin the state it sees before the second
  // connection commits the third row.
  sqlite3_stmt* pin = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.connection(), "SELECT count(*) FROM Note", -1, &pin, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(pin), SQLITE_ROW);
  sqlite3_finalize(pin);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
  exec(writer, "INSERT INTO Note VALUES('c')");
  sqlite3_close(writer);

  // The snapshot taken while that read transaction is open holds the two rows it sees, not the row
  // committed meanwhile.
  ASSERT_TRUE(snapshotDatabase(db, path("snap.db")));
  EXPECT_EQ(rowCount(path("snap.db")), 2);
  db.commit();

  TBackupFile backup;
  // After the commit the read transaction is over, so the archive is made from the current state
  // with all three rows.
  ASSERT_TRUE(backupDatabase(backup, db, path("out/Kestrelon0.tbk")));
  const ExtractedDatabase copy = extractDatabase(path("out/Kestrelon0.tbk"), path("check"), "Kestrelon.mem");
  ASSERT_TRUE(copy.sound) << copy.problem;
  EXPECT_EQ(rowCount(copy.path), 3);
  // After the 12-byte head, the entry is named by a 32-bit little-endian length followed by the
  // full path of the live file, not by the snapshot's path.
  EXPECT_EQ(read(path("out/Kestrelon0.tbk")).substr(12, 4 + file.size()), le32(static_cast<std::int32_t>(file.size())) + file);

  // While this connection holds an exclusive-lock transaction, snapshotDatabase refuses and
  // returns false.
  db.beginTransaction(dbExclusiveLock);
  EXPECT_FALSE(snapshotDatabase(db, path("snap2.db")));
  db.rollback();
  db.close();
}

}  // namespace
