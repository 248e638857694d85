// The hourly bound on stored failures of connections without a login, on
// its own time line.
#include "server/api/sessionless_failures.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = SessionlessFailures::Clock;

TEST(SessionlessFailures, PastTheBoundFailuresAreCountedAndReportedAsTheCountDoubles) {
  SessionlessFailures failures;
  const Clock::time_point start{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(failures.admit("10.0.0.1", start, 3).record);
  std::vector<int> reportedAt;
  for (int counted = 1; counted <= 20; ++counted) {
    const auto verdict = failures.admit("10.0.0.1", start + 1min, 3);
    EXPECT_FALSE(verdict.record);
    if (verdict.report) {
      reportedAt.push_back(counted);
      EXPECT_NE(verdict.report->find("10.0.0.1: " + std::to_string(counted) + " more"), std::string::npos)
          << *verdict.report;
    }
  }
  EXPECT_EQ(reportedAt, (std::vector<int>{1, 2, 4, 8, 16}));
  // Another address has a bound of its own; the next hour starts afresh.
  EXPECT_TRUE(failures.admit("10.0.0.2", start + 1min, 3).record);
  EXPECT_FALSE(failures.admit("10.0.0.1", start + 59min, 3).record);
  EXPECT_TRUE(failures.admit("10.0.0.1", start + 60min, 3).record);
}

}  // namespace
