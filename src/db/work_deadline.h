#pragma once
// How long one transaction's database work may run. A server gives every
// command a budget, so a condition that costs minutes (a "like" that
// backtracks over a long text) cannot keep a worker busy after its client
// gave up. SQLite's progress handler asks between steps of a statement, the
// layer before each statement it prepares, and our own SQL functions inside
// their long loops.
#include <chrono>
#include <optional>

class dbWorkDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // The budget of each transaction from now on; negative: no limit.
  void setLimit(std::chrono::milliseconds limit) { limit_ = limit; }
  std::chrono::milliseconds limit() const { return limit_; }
  // A transaction's work begins: its budget starts now.
  void start() {
    end_.reset();
    if (limit_ >= std::chrono::milliseconds::zero()) end_ = Clock::now() + limit_;
  }
  // The transaction ends (commit or roll back): nothing is interrupted now.
  void stop() { end_.reset(); }
  bool passed() const { return end_ && Clock::now() >= *end_; }

 private:
  std::chrono::milliseconds limit_{-1};
  std::optional<Clock::time_point> end_;
};
