#pragma once
// The server's database file as the test sees it: opened read-only with
// SQLite's own API, never through the program's database layer, so what it
// shows is what the server committed. Each question opens and closes the
// file, so it always reads the latest commit.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class StoredRows {
 public:
  explicit StoredRows(std::filesystem::path file) : file_(std::move(file)) {}

  // The first column of the first row of a query; texts come back as the
  // bytes stored (Big5). Nothing when there is no row or the query fails.
  std::optional<long long> number(const std::string& sql, const std::vector<std::string>& texts = {}) const;
  std::optional<std::string> text(const std::string& sql, const std::vector<std::string>& texts = {}) const;
  long long count(const std::string& table, const std::string& where = "1",
                  const std::vector<std::string>& texts = {}) const;

  // Asks again until the answer is true or the deadline passes.
  static bool waitFor(const std::function<bool()>& answer, std::chrono::milliseconds deadline);

 private:
  std::optional<std::string> first(const std::string& sql, const std::vector<std::string>& texts) const;

  std::filesystem::path file_;
};

}  // namespace e2e
