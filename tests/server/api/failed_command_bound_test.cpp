// The hourly bound on stored failed commands per source, on its own time line.
#include "server/api/failed_command_bound.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = FailedCommandBound::Clock;

TEST(FailedCommandBound, PastTheBoundFailuresAreCountedAndReportedAsTheCountDoubles) {
  FailedCommandBound failures;
  const std::string peer = "without a login from 10.0.0.1";
  const Clock::time_point start{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(failures.admit(peer, start, 3).record);
  std::vector<int> reportedAt;
  for (int counted = 1; counted <= 20; ++counted) {
    const auto verdict = failures.admit(peer, start + 1min, 3);
    EXPECT_FALSE(verdict.record);
    if (verdict.report) {
      reportedAt.push_back(counted);
      EXPECT_NE(verdict.report->find("failed commands without a login from 10.0.0.1: " + std::to_string(counted) +
                                     " more"),
                std::string::npos)
          << *verdict.report;
    }
  }
  EXPECT_EQ(reportedAt, (std::vector<int>{1, 2, 4, 8, 16}));
  // Another source has a bound of its own; the next hour starts afresh.
  EXPECT_TRUE(failures.admit("without a login from 10.0.0.2", start + 1min, 3).record);
  EXPECT_TRUE(failures.admit("of employee 7", start + 1min, 3).record);
  EXPECT_FALSE(failures.admit(peer, start + 59min, 3).record);
  EXPECT_TRUE(failures.admit(peer, start + 60min, 3).record);
}

}  // namespace
