#pragma once
// Failed commands are recorded one row each only up to a number per source
// and hour: per peer address for connections without a login, per employee
// for sessions. A failed command ends its connection, but a peer that keeps
// reconnecting must not grow the database. Beyond the bound failures are
// counted, and the count is reported (on standard error) at its first,
// second, fourth, eighth, ... failure, so the report stays short however many
// come.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class FailedCommandBound {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::hours window{1};

  struct Verdict {
    bool record = true;                 // store the row
    std::optional<std::string> report;  // a line for the operator
  };

  // Counts one failure of `source`, which names it in the report:
  // "without a login from 10.0.0.5", "of employee 12".
  Verdict admit(const std::string& source, Clock::time_point now, int32_t recordedPerHour);

 private:
  struct SourceHour {
    Clock::time_point start;
    int32_t recorded = 0;
    int64_t counted = 0;  // beyond the recorded ones
  };
  void forgetPastHours(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, SourceHour> sources_;
};
