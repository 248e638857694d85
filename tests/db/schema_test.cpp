// Files made by other versions of the classes, and a second process on a file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture.h"

// environ is the parent's environment, which is copied into the child's environment list below.
extern char** environ;

namespace {

// execRaw opens the file with plain SQLite, runs one or more statements and closes it, so the
// library later meets the file as if another program had made it. Any SQLite error text is added
// to the failure message.
void execRaw(const std::string& file, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(h);
}

bool tableHasColumn(sqlite3* h, const std::string& table, const std::string& column) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(h, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, column.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

TEST(Schema, StoredColumnTheClassNoLongerDeclaresIsKeptAndIgnored) {
  TempFolder folder;
  std::string file = folder.file("old.db");
  // fax is a column that TContact no longer declares.
  execRaw(file,
          "CREATE TABLE \"TContact\" (\"_oid\" INTEGER PRIMARY KEY, \"name\" TEXT, \"tel\" TEXT, \"fax\" TEXT);"
          "INSERT INTO \"TContact\" VALUES (5, 'old', '1', 'f');");
  dbDatabase db;
  ASSERT_TRUE(db.open("Old", file.c_str()));
  TContact c;
  ASSERT_TRUE(db.get(dbReference<TContact>(5), c));
  EXPECT_EQ(c.name, "old");
  auto added = db.insert(TContact{"new", "2"});
  db.commit();
  // The oid must be above 5, the largest oid already stored.
  EXPECT_GT(added.getOid(), 5) << "the sequence starts after the oids already stored";
  dbCursor<TContact> cursor;
  // The one query matches both the old row and the new one.
  EXPECT_EQ(cursor.select(dbQuery("tel = '2' or name = 'old'")), 2);
  EXPECT_TRUE(tableHasColumn(db.connection(), "TContact", "fax"));
}

TEST(Schema, FieldsAnOlderFileLacksAreAdded) {
  TempFolder folder;
  std::string file = folder.file("old.db");
  // This older layout has only floor and area.
  execRaw(file,
          "CREATE TABLE \"TProperty\" (\"_oid\" INTEGER PRIMARY KEY, \"floor\" TEXT, \"area\" INTEGER);"
          "INSERT INTO \"TProperty\" VALUES (9, '12', 700);");
  dbDatabase db;
  ASSERT_TRUE(db.open("Old", file.c_str()));
  TProperty p;
  ASSERT_TRUE(db.get(dbReference<TProperty>(9), p));
  EXPECT_EQ(p.floor, "12");
  EXPECT_EQ(p.area, 700);
  // createDate, contacts and remark are missing from the file and must read as empty defaults.
  EXPECT_EQ(p.createDate, dbDateTime()) << "a new date field reads as no date";
  EXPECT_TRUE(p.contacts.empty());
  EXPECT_EQ(p.remark, "");
  dbCursor<TProperty> cursor(dbCursorForUpdate);
  // The cursor is opened for update so that the selected row can be written through it below.
  ASSERT_EQ(cursor.select(dbQuery("remark = '' and createDate = null and not exists i:(contacts[i].tel = '1')")), 1);
  cursor->contacts.append(dbReference<TContact>(1));
  cursor.update();
  db.commit();
  // The reference written into the newly added contacts column must be found by a query.
  EXPECT_EQ(cursor.select(dbQuery("exists i:(contacts[i] = 1)")), 1);
}

int storedLayout(const std::string& file) {
  sqlite3* h = nullptr;
  sqlite3_open(file.c_str(), &h);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &stmt, nullptr);
  const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(h);
  return version;
}

TEST(Schema, TheFileRecordsItsLayoutAndAFileOfANewerLayoutIsRefusedUntouched) {
  TempFolder folder;
  const std::string file = folder.file("layout.db");
  {
    dbDatabase db;
    ASSERT_TRUE(db.open("Layout", file.c_str()));
    EXPECT_FALSE(db.writtenByNewerVersion());
  }
  EXPECT_EQ(storedLayout(file), dbDatabase::layoutVersion);

  // A later version laid it out anew and dropped what this one would use.
  execRaw(file, "PRAGMA user_version=" + std::to_string(dbDatabase::layoutVersion + 1) +
                    "; DROP TABLE \"TDistrict\"");
  dbDatabase db;
  // stderr is captured so that the refusal message can be searched for "newer version".
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.open("Layout", file.c_str()));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(db.writtenByNewerVersion());
  EXPECT_NE(said.find("newer version"), std::string::npos) << said;
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(storedLayout(file), dbDatabase::layoutVersion + 1);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  // tableHasColumn is false for a missing table, so this passes only if TDistrict was not created
  // again.
  EXPECT_FALSE(tableHasColumn(h, "TDistrict", "name")) << "the refused file was changed";
  sqlite3_close(h);
}

// bytesOf reads the whole file as raw bytes, so that the file can be compared before and after the
// open.
std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Schema, AFileOfANewerLayoutIsRefusedBeforeAnythingWritesToIt) {
  // A newer version's file in either journal mode SQLite leaves a file in:
  // this version would otherwise switch a rollback-journal file to its log.
  for (const std::string journalMode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(journalMode);
    TempFolder folder;
    const std::string file = folder.file("newer.db");
    execRaw(file, "PRAGMA journal_mode=" + journalMode + "; PRAGMA user_version=" +
                      std::to_string(dbDatabase::layoutVersion + 1) +
                      "; CREATE TABLE \"TDistrict\" (\"_oid\" INTEGER PRIMARY KEY, \"code\" TEXT);"
                      "INSERT INTO \"TDistrict\" VALUES (1, 'K1')");
    const std::string before = bytesOf(file);
    ASSERT_FALSE(before.empty());

    dbDatabase db;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db.open("Newer", file.c_str()));
    // The captured output is thrown away; only the refusal and the flag are checked here.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(db.writtenByNewerVersion());
    db.close();
    // The file must stay byte for byte what it was, and neither a -wal nor a -journal file may be
    // left beside it.
    EXPECT_TRUE(bytesOf(file) == before) << "the refused file was changed";
    for (const char* sideFile : {"-wal", "-journal"})
      EXPECT_FALSE(std::filesystem::exists(file + sideFile)) << sideFile << " was left beside the refused file";
  }
}

// Run only as the child of SecondProcessIsToldAndChangesNothing.
TEST(OtherProcess, ChildOpensTheFile) {
  // Only the parent test sets this variable, so in an ordinary run the test is skipped.
  const char* file = std::getenv("KESTRELON_DB_CHILD_FILE");
  if (!file) GTEST_SKIP() << "runs as a child process only";
  // The child alone declares TChildOnly, so the parent can tell from its file whether the second
  // process created a table.
  static const dbTableDescriptor childOnly("TChildOnly", {}, [] { return std::shared_ptr<void>(); });
  dbDatabase db;
  ASSERT_TRUE(db.open("Test", file));
  // The parent still holds the file open, so the child expects a count of 2; a failed expectation
  // makes the child exit with a nonzero status.
  EXPECT_EQ(db.processCount(), 2);
}

TEST(OtherProcess, SecondProcessIsToldAndChangesNothing) {
  TempFolder folder;
  std::string file = folder.file("shared.db");
  dbDatabase db;
  ASSERT_TRUE(db.open("Test", file.c_str()));
  EXPECT_EQ(db.processCount(), 1);

  // env has to live until the spawn, because childEnv points into its buffer.
  std::string env = "KESTRELON_DB_CHILD_FILE=" + file;
  std::vector<char*> childEnv;
  // The parent's environment is copied, the variable is added, and the list ends with nullptr, as
  // posix_spawn needs.
  for (char** e = environ; *e; ++e) childEnv.push_back(*e);
  childEnv.push_back(env.data());
  childEnv.push_back(nullptr);
  // /proc/self/exe starts this same test binary, and the filter makes it run only the child test.
  std::string self = "/proc/self/exe", filter = "--gtest_filter=OtherProcess.ChildOpensTheFile";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, childEnv.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // WIFEXITED rules out a child that was ended by a signal before its exit status could be read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw a process count other than 2";

  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.connection(), "SELECT 1 FROM sqlite_master WHERE name = 'TChildOnly'", -1, &stmt, nullptr);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << "the second process created a table";
  sqlite3_finalize(stmt);

  db.close();
  // After closing and opening again, this process expects to be the only holder.
  ASSERT_TRUE(db.open("Test", file.c_str()));
  EXPECT_EQ(db.processCount(), 1) << "the file is free again once its holder closed it";
}

}  // namespace
