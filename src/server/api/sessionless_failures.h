#pragma once
// Failed commands of connections without a login are recorded one row each
// only up to a number per peer address and hour: a peer that never logs in
// must not grow the database. Beyond it they are counted, and the count is
// reported (on standard error) at its first, second, fourth, eighth, ...
// failure, so the report stays short however many come.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class SessionlessFailures {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::hours window{1};

  struct Verdict {
    bool record = true;                 // store the row
    std::optional<std::string> report;  // a line for the operator
  };

  // Counts one failure of a connection from `peer` without a session.
  Verdict admit(const std::string& peer, Clock::time_point now, int32_t recordedPerHour);

 private:
  struct PeerHour {
    Clock::time_point start;
    int32_t recorded = 0;
    int64_t counted = 0;  // beyond the recorded ones
  };
  void forgetPastHours(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, PeerHour> peers_;
};
