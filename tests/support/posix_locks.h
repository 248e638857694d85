#pragma once
// The POSIX record locks this process holds on a file, as /proc/locks lists
// them. SQLite keeps such a lock on a database it has open in WAL mode; the
// kernel drops it as soon as the process closes any other descriptor of the
// file, and a program from outside may then take itself for the database's
// last user and remove the write-ahead log. Reading /proc/locks opens no
// descriptor of the file.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// How many of this process's POSIX locks one walk of /proc/locks lists on
// the file (of the device and inode in `id`).
inline int posixLocksListed(const char* id) {
  std::ifstream locks("/proc/locks");
  int held = 0;
  for (std::string line; std::getline(locks, line);) {
    // "7: POSIX  ADVISORY  READ 4106 fe:00:5480607 1073741826 1073742335"; a
    // waiter's line has "->" after the number and is not a lock held.
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long pid = 0;
    if (fields >> number >> kind >> mode >> access >> pid >> device && kind == "POSIX" && pid == ::getpid() &&
        device == id)
      ++held;
  }
  return held;
}

// The kernel lists the locks of every process a page at a time, and while
// other processes take and drop locks between two pages a line can be
// skipped: a lock held is seen in one of a few walks, a lock dropped in none.
inline int posixLocksHeld(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  int held = 0;
  for (int walk = 0; walk < 5; ++walk) held = std::max(held, posixLocksListed(id));
  return held;
}

// Whether SQLite's locks on a database it has open in WAL mode still stand:
// its shared lock on the file and its lock on the -shm file beside it.
inline bool sqliteLocksStand(const std::filesystem::path& database) {
  return posixLocksHeld(database) > 0 && posixLocksHeld(database.string() + "-shm") > 0;
}
