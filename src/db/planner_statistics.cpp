#include "db/planner_statistics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/sql_names.h"
#include "db/text_index.h"

namespace {

// A sample reads about this many rows of each index, so it takes
// milliseconds at any size of file.
constexpr const char* kSampleSizePragma = "PRAGMA analysis_limit=1000";

// A file this small is sampled again after this many rows are written, not
// after every few rows.
constexpr int64_t kFewestRowsBetweenSamples = 1000;

std::vector<std::string> textColumn(dbConnection& connection, const char* sql) {
  std::vector<std::string> texts;
  dbStatementUse use(connection.prepare(sql));
  int rc;
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
    texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0)));
  if (rc != SQLITE_DONE) connection.fail(sql);
  return texts;
}

int64_t integerOf(dbConnection& connection, const char* sql) {
  dbStatementUse use(connection.prepare(sql));
  if (sqlite3_step(use.get()) != SQLITE_ROW) connection.fail(sql);
  return sqlite3_column_int64(use.get(), 0);
}

bool hasStatisticsTable(dbConnection& connection) {
  return !textColumn(connection, "SELECT name FROM sqlite_master WHERE name = 'sqlite_stat1'").empty();
}

// The word index's own tables are left out: the index reaches them by key
// only, which SQLite's defaults (a large table) get right at every size,
// whereas a figure sampled while they were small makes SQLite scan them
// whole at each change of the index.
bool isWordIndexTable(const std::string& name) {
  const std::string prefix = dbTextIndexName("");
  return name.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> sampledTables(dbConnection& connection) {
  std::vector<std::string> tables;
  for (std::string& name :
       textColumn(connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*'"))
    if (!isWordIndexTable(name)) tables.push_back(std::move(name));
  return tables;
}

// Samples the tables; returns the rows the sample saw (each table's
// largest figure is its row count).
int64_t sampleTables(dbConnection& connection) {
  connection.exec(kSampleSizePragma);
  // Figures of the word index's tables that an earlier sample left behind.
  if (hasStatisticsTable(connection))
    connection.exec("DELETE FROM sqlite_stat1 WHERE tbl GLOB '" + dbTextIndexName("") + "*'");
  for (const std::string& table : sampledTables(connection)) connection.exec("ANALYZE " + quoteName(table));
  if (!hasStatisticsTable(connection)) return 0;  // every table still empty
  return integerOf(connection,
                   "SELECT coalesce(sum(n), 0) FROM (SELECT max(CAST(stat AS INTEGER)) AS n FROM sqlite_stat1 GROUP BY tbl)");
}

}  // namespace

void dbPlannerStatistics::sample(dbConnection& connection) {
  sampledRows_ = sampleTables(connection);
  writtenSinceSample_ = 0;
}

void dbPlannerStatistics::afterCommit(dbConnection& connection, int64_t rowsWritten) {
  writtenSinceSample_ += rowsWritten;
  if (writtenSinceSample_ < std::max(kFewestRowsBetweenSamples, sampledRows_)) return;
  try {
    connection.exec("BEGIN IMMEDIATE");
    const int64_t rows = sampleTables(connection);
    // Every connection, this process's workers and any other, reads the
    // figures afresh, and plans its prepared statements again, only when the
    // schema's version moves on.
    connection.exec("PRAGMA schema_version = " +
                     std::to_string(integerOf(connection, "PRAGMA schema_version") + 1));
    connection.exec("COMMIT");
    sampledRows_ = rows;
    writtenSinceSample_ = 0;
  } catch (const dbException&) {
    sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}
