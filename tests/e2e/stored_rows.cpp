/*
 * Answers test questions straight from the server's SQLite file: `first` opens the file read-only,
 * binds the given texts, steps once and returns the first column's raw bytes. `number`, `text` and
 * `count` are thin readers on top of it, and `waitFor` polls any such question until it holds.
 */
#include "stored_rows.h"

#include <sqlite3.h>

#include <thread>

namespace e2e {

// Texts bound in order to the query's ? marks as the bytes given: stored
// texts are Big5, which SQLite keeps as it gets them.
std::optional<std::string> StoredRows::first(const std::string& sql, const std::vector<std::string>& texts) const {
  // A fresh connection per call, so every answer sees the latest commit; a 5 s busy timeout lets a
  // read wait out a writer's lock instead of failing at once.
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5'000);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK) {
      for (std::size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(query, static_cast<int>(i + 1), texts[i].data(), static_cast<int>(texts[i].size()),
                          SQLITE_TRANSIENT);
      // A NULL column and a query with no row both give nothing, the same as a failed open or
      // prepare.
      if (sqlite3_step(query) == SQLITE_ROW && sqlite3_column_type(query, 0) != SQLITE_NULL) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, 0));
        // SQLite hands back a null pointer for a zero-length value, so an empty stored text comes
        // back as an empty string, not as nothing.
        value = std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
      }
    }
    sqlite3_finalize(query);
  }
  // Called even when the open failed, since SQLite can hand back a handle that still has to be
  // released.
  sqlite3_close(db);
  return value;
}

std::optional<long long> StoredRows::number(const std::string& sql, const std::vector<std::string>& texts) const {
  const std::optional<std::string> value = first(sql, texts);
  if (!value) return std::nullopt;
  try {
    // Text such as "650" gives 650; text that does not start with a number, or is out of range,
    // gives nothing.
    return std::stoll(*value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> StoredRows::text(const std::string& sql, const std::vector<std::string>& texts) const {
  return first(sql, texts);
}

long long StoredRows::count(const std::string& table, const std::string& where,
                            const std::vector<std::string>& texts) const {
  // A failed count is -1, so it never equals a count a test waits for, such as 0 or 1.
  return number("SELECT count(*) FROM \"" + table + "\" WHERE " + where, texts).value_or(-1);
}

bool StoredRows::waitFor(const std::function<bool()>& answer, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (answer()) return true;
    // The answer is always asked at least once, even with a zero deadline; after the deadline it
    // is not asked again.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace e2e
