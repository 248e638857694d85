#pragma once
// The server's database: the layer's database plus the working folder (the
// root path) and the database name, with the open rules of the server: the
// working folder must be on a local writable file system, the file is
// "<name>.mem" in it, and every open stamps the file's time.
#include <string>

#include "db/database.h"

class tolvarDatabase : public dbDatabase {
 public:
  explicit tolvarDatabase(dbAccessType access = dbAllAccess, std::size_t initSize = 0,
                          std::size_t extensionQuantum = 0, std::size_t initIndexSize = 0, int nThreads = 1);

  // name: the database name; fileName: null for "<name>.mem" in the working
  // folder. False (and nothing opened) when the working folder's file system
  // is refused or the layer's open fails. The process's locale is left alone.
  bool open(const char* name, const char* fileName = nullptr, int waitLockTimeout = -1,
            unsigned commitDelay = 0) override;

  // Sets the database file's last-write time to now.
  void touchFile();
  // The number of processes that have the file open; 2 means another has.
  int userCount() const { return processCount(); }

  // The absolute working folder, fixed by the first open that passed the
  // file-system check; empty before.
  const std::string& rootPath() const { return rootPath_; }
  const std::string& databaseName() const { return databaseName_; }

 private:
  std::string rootPath_;
  std::string databaseName_;
};

// The program's one database, built on first use with the server's sizing
// (all access, 1 MiB initial size, 4 MiB extension, 65536 index entries,
// one thread) and destroyed at exit. Only the server opens it.
tolvarDatabase& theDatabase();
