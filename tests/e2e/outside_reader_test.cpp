// The server's database is a plain SQLite file that an operator or a backup
// script may open while the server runs. Such a reader must never make the
// server lose what it has acknowledged: the server keeps SQLite's locks on
// its file for as long as it has it open, so the reader, leaving, does not
// take itself for the last user and remove the write-ahead log the server
// still writes into.
#include "agency_office.h"

#include <QProcess>

#include "platform/big5.h"

#ifndef KESTRELON_OUTSIDE_READER
#error "KESTRELON_OUTSIDE_READER names the helper that reads the database from another process"
#endif

namespace e2e {
namespace {

using std::chrono::seconds;

class OutsideReader : public AgencyOffice {
 protected:
  bool drawsOnScreen() const override { return false; }

  // One query through the SQLite library from another program, opened
  // read-write as the sqlite3 shell opens it; what it printed.
  std::string readFromOutside(const std::string& sql) {
    ChildProgram reader(QStringLiteral(KESTRELON_OUTSIDE_READER),
                        {QString::fromStdString((serverFolder / "Kestrelon.mem").string()), QString::fromStdString(sql)},
                        serverFolder, QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(reader.started());
    EXPECT_EQ(reader.waitForExit(patience(seconds(30))), 0) << reader.errors().toStdString();
    return reader.output().trimmed().toStdString();
  }
};

TEST_F(OutsideReader, EveryCommitAcknowledgedAfterAnOutsideReadOutlivesAKill) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  Category first;
  first.name = big5("住宅");
  ASSERT_GT(addThroughServer("Category", first), 0);

  EXPECT_EQ(readFromOutside("select count(*) from Category"), "1");

  auto nameOf = [](int i) { return big5("類別") + std::to_string(i); };
  std::vector<int> acknowledged;
  for (int i = 1; i <= 20; ++i) {
    Category row;
    row.name = nameOf(i);
    if (addThroughServer("Category", row) > 0) acknowledged.push_back(i);
  }
  ASSERT_EQ(acknowledged.size(), 20u);

  // As a power cut ends it: nothing of the server's own runs after this.
  server->kill();
  admin.reset();
  ASSERT_NO_FATAL_FAILURE(runServer());
  EXPECT_EQ(stored->count("Category"), 21);
  for (int i : acknowledged)
    EXPECT_EQ(stored->count("Category", "name = ?", {nameOf(i)}), 1) << "insert " << i << " lost after the kill";
}

}  // namespace
}  // namespace e2e
