// Opens a database file read-write, as the sqlite3 shell does, runs one
// query, prints the first column of each row and closes the file again.
//   e2e_outside_reader FILE SQL
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SQL\n", argv[0]);
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", argv[1], db != nullptr ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
    return 1;
  }
  auto print = [](void*, int columns, char** values, char**) {
    std::printf("%s\n", columns > 0 && values[0] != nullptr ? values[0] : "");
    return 0;
  };
  char* error = nullptr;
  const bool done = sqlite3_exec(db, argv[2], print, nullptr, &error) == SQLITE_OK;
  if (!done) std::fprintf(stderr, "%s\n", error != nullptr ? error : "query failed");
  sqlite3_free(error);
  // Closing is what matters: the last connection to leave a file in WAL mode
  // checkpoints it and removes its -wal and -shm files.
  return sqlite3_close(db) == SQLITE_OK && done ? 0 : 1;
}
