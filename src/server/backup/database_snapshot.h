#pragma once
// Backing up the live database: a consistent copy taken through SQLite's
// backup API goes into the archive under the database's own file name, so
// the archive never holds a file caught in the middle of a write.
#include <string>

#include "db/database.h"
#include "server/backup/backup_file.h"

// Copies the database, as one state that a transaction saw, into
// `targetFile`. The calling thread may hold a read transaction (the copy is
// then that transaction's view) but not a write transaction.
bool snapshotDatabase(dbDatabase& db, const std::string& targetFile);

// Archives a snapshot of the database under the database file's full path.
bool backupDatabase(TBackupFile& backup, dbDatabase& db, const std::string& archiveName);
