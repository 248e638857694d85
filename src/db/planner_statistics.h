#pragma once
// The figures SQLite's planner chooses by: each table's size and how many
// rows an index value selects, sampled into the file. A server process grows
// its file for months, so the figures are sampled again whenever the rows
// written since the last sample reach the rows that sample saw; with figures
// from a nearly empty file, SQLite takes a table for small and scans it where
// it should seek.
#include <cstdint>

#include "db/sqlite_connection.h"

class dbPlannerStatistics {
 public:
  // Samples every table within the connection's open write transaction.
  void sample(dbConnection& connection);

  // Told after each write transaction has committed, while the write lock
  // is still held, with the rows it wrote; samples again in a transaction
  // of its own when due. A failed sample changes nothing and is tried again
  // after the next commit.
  void afterCommit(dbConnection& connection, int64_t rowsWritten);

 private:
  int64_t sampledRows_ = 0;
  int64_t writtenSinceSample_ = 0;
};
