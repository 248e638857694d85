#pragma once
// A program outside the server that reads the database, for tests and
// benchmarks (no test framework here).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Another program reading the file, in a process of its own: it holds a
// read transaction (a row of the table read in it), and so its snapshot's
// pages in the log, from hold() until release().
class OutsideReader {
 public:
  // Forks at once, before the test starts threads of its own; the child
  // opens the file only when told to hold.
  OutsideReader(const std::string& file, const std::string& table) {
    if (pipe(toChild_) != 0 || pipe(fromChild_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(toChild_[1]);
      close(fromChild_[0]);
      _exit(holdWhenTold(file, table) ? 0 : 1);
    }
    close(toChild_[0]);
    close(fromChild_[1]);
  }
  ~OutsideReader() { release(); }

  // True once the child has read a row in its transaction.
  bool hold() {
    char go = 'h', held = 0;
    return child_ > 0 && write(toChild_[1], &go, 1) == 1 && read(fromChild_[0], &held, 1) == 1 && held == 'h';
  }
  // Ends the child's transaction and waits for it to close the file.
  bool release() {
    if (child_ <= 0) return false;
    close(toChild_[1]);
    close(fromChild_[0]);
    int status = 0;
    const bool ended = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child_ = -1;
    return ended;
  }

 private:
  bool holdWhenTold(const std::string& file, const std::string& table) {
    char go = 0;
    if (read(toChild_[0], &go, 1) != 1) return false;
    sqlite3* h = nullptr;
    sqlite3_stmt* count = nullptr;
    const std::string select = "SELECT count(*) FROM \"" + table + "\"";
    bool held = sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(h, select.c_str(), -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW;
    sqlite3_finalize(count);
    const char said = held ? 'h' : 'x';
    if (write(fromChild_[1], &said, 1) != 1) held = false;
    while (held && read(toChild_[0], &go, 1) > 0) {
    }
    held = held && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(h) == SQLITE_OK && held;
  }

  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t child_ = -1;
};
