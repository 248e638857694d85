#include "server/database/tolvar_database.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>

#include "platform/filesystem.h"

tolvarDatabase::tolvarDatabase(dbAccessType access, std::size_t initSize, std::size_t extensionQuantum,
                               std::size_t initIndexSize, int nThreads)
    : dbDatabase(access, initSize, extensionQuantum, initIndexSize, nThreads) {}

bool tolvarDatabase::open(const char* name, const char* fileName, int waitLockTimeout, unsigned commitDelay) {
  // The numeric locale stays "C": texts of numbers are made and read by the
  // program's own formatting, and a decimal comma would break them.
  if (rootPath_.empty()) {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error || !isLocalWritableFileSystem(folder)) {
      std::cerr << "tolvarDatabase::open: the working folder " << folder
                << " is not on a local writable file system" << std::endl;
      return false;
    }
    rootPath_ = folder;
  }
  databaseName_ = name ? name : "";
  std::string file = fileName ? std::string(fileName) : databaseName_ + ".mem";
  // Nothing here opens the file beside SQLite: closing any descriptor of it
  // would drop every lock SQLite holds on it for this process.
  if (!dbDatabase::open(name, file.c_str(), waitLockTimeout, commitDelay)) return false;
  touchFile();
  return true;
}

void tolvarDatabase::touchFile() {
  if (!isOpen()) return;
  // UTIME_NOW for both times: the file's change time is now, its access too.
  struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  if (utimensat(AT_FDCWD, getFileName().c_str(), now, 0) != 0)
    std::cerr << "tolvarDatabase::touchFile: cannot stamp " << getFileName() << std::endl;
}

tolvarDatabase& theDatabase() {
  static tolvarDatabase database(dbDatabase::dbAllAccess, 1048576, 4194304, 65536, 1);
  return database;
}
