// The pace of refused logins per address, on the throttle's own time line:
// every moment is given, so nothing here waits.
#include "server/handlers/session/login_throttle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = LoginThrottle::Clock;

const LoginThrottle::Limits pace{.freeRefusals = 3, .firstDelay = 1000ms, .longestDelay = 4000ms,
                                 .forgetAfter = 15min};
// The employees the logins name (their oids).
constexpr int32_t admin = 1;
constexpr int32_t agent = 2;

TEST(LoginThrottle, TheDelayDoublesAfterTheFreeRefusalsUpToItsCeiling) {
  struct Case {
    int refusals;
    std::chrono::milliseconds delay;
  } cases[] = {{0, 0ms},    {1, 0ms},    {2, 0ms},    {3, 1000ms},  {4, 2000ms},
               {5, 4000ms}, {6, 4000ms}, {60, 4000ms}, {1 << 30, 4000ms}};
  for (const Case& c : cases) EXPECT_EQ(LoginThrottle::delayAfter(c.refusals, pace), c.delay) << c.refusals;
}

// One address's logins, one after another: each refusal pushes the next
// turn; the right password, once its turn came, starts the address afresh.
TEST(LoginThrottle, RefusalsInARowPushTheNextTurnAndTheirEmployeesAcceptedLoginClearsThem) {
  LoginThrottle throttle(pace);
  const Clock::time_point start{};
  Clock::time_point now = start;
  const std::chrono::milliseconds expectedWaits[] = {0ms, 0ms, 0ms, 1000ms, 2000ms, 4000ms, 4000ms};
  for (const auto wait : expectedWaits) {
    const auto turn = throttle.reserveTurn("10.0.0.9", now, std::nullopt);
    ASSERT_TRUE(turn);
    EXPECT_EQ(*turn - now, wait);
    now = *turn + 5ms;  // the check and the answer
    throttle.refused("10.0.0.9", admin, now);
  }
  // Another address is not held up.
  EXPECT_EQ(throttle.reserveTurn("10.0.0.10", now, std::nullopt), now);
  throttle.accepted("10.0.0.10", agent);

  const auto rightTurn = throttle.reserveTurn("10.0.0.9", now, std::nullopt);
  ASSERT_TRUE(rightTurn);
  EXPECT_EQ(*rightTurn - now, 4000ms);
  throttle.accepted("10.0.0.9", admin);
  EXPECT_EQ(throttle.reserveTurn("10.0.0.9", *rightTurn, std::nullopt), *rightTurn);
  throttle.accepted("10.0.0.9", admin);
  EXPECT_EQ(throttle.trackedPeers(), 0u);
}

// Parallel connections from one address gain nothing: once the free
// refusals are spent, their turns are spaced as if each were refused.
TEST(LoginThrottle, ParallelLoginsFromOneAddressTakeTurns) {
  LoginThrottle throttle(pace);
  const Clock::time_point now{};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(throttle.reserveTurn("p", now, std::nullopt), now);
    throttle.refused("p", admin, now);
  }
  const auto first = throttle.reserveTurn("p", now, std::nullopt);
  const auto second = throttle.reserveTurn("p", now, std::nullopt);
  const auto third = throttle.reserveTurn("p", now, std::nullopt);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first - now, 1000ms);
  EXPECT_EQ(*second - *first, 2000ms);
  EXPECT_EQ(*third - *second, 4000ms);
}

// A turn after the connection's deadline is not reserved (the connection
// ends unchecked and pushes nothing); an unused turn is given back; a quiet
// address is forgotten.
TEST(LoginThrottle, TurnsPastTheDeadlineAreNotTakenAndQuietAddressesAreForgotten) {
  LoginThrottle throttle(pace);
  Clock::time_point now{};
  for (int i = 0; i < 5; ++i) {
    const auto turn = throttle.reserveTurn("p", now, std::nullopt);
    ASSERT_TRUE(turn);
    now = *turn;
    throttle.refused("p", admin, now);
  }
  // Five refusals: the next turn is 4 s away.
  EXPECT_FALSE(throttle.reserveTurn("p", now, now + 3s));
  EXPECT_FALSE(throttle.reserveTurn("p", now, now + 3s));
  const auto turn = throttle.reserveTurn("p", now, now + 30s);
  ASSERT_TRUE(turn);
  EXPECT_EQ(*turn - now, 4000ms);
  throttle.abandoned("p");
  EXPECT_EQ(throttle.reserveTurn("p", now, std::nullopt), turn);
  throttle.abandoned("p");

  now += 15min;
  EXPECT_EQ(throttle.reserveTurn("q", now, std::nullopt), now);
  throttle.abandoned("q");
  EXPECT_EQ(throttle.trackedPeers(), 0u);
  EXPECT_EQ(throttle.reserveTurn("p", now, std::nullopt), now);
}

// Someone who knows one password gains nothing on another: refused guesses
// at the administrator's, each followed by the agent's own accepted login,
// keep the pace of refusals in a row.
TEST(LoginThrottle, AnAcceptedLoginDoesNotSpeedUpAnotherEmployeesGuesses) {
  LoginThrottle throttle(pace);
  Clock::time_point now{};
  Clock::time_point lastGuess = now;
  const std::chrono::milliseconds leastGaps[] = {0ms, 0ms, 0ms, 1000ms, 2000ms, 4000ms, 4000ms, 4000ms};
  for (const auto gap : leastGaps) {
    const auto guess = throttle.reserveTurn("p", now, std::nullopt);
    ASSERT_TRUE(guess);
    EXPECT_GE(*guess - lastGuess, gap);
    lastGuess = *guess;
    throttle.refused("p", admin, *guess);
    const auto own = throttle.reserveTurn("p", *guess, std::nullopt);
    ASSERT_TRUE(own);
    throttle.accepted("p", agent);
    now = *own;
  }
  EXPECT_EQ(throttle.trackedPeers(), 1u);

  // The administrator's own login takes its refusals back, and with them the pace.
  const auto right = throttle.reserveTurn("p", now, std::nullopt);
  ASSERT_TRUE(right);
  throttle.accepted("p", admin);
  EXPECT_EQ(throttle.trackedPeers(), 0u);
  EXPECT_EQ(throttle.reserveTurn("p", *right, std::nullopt), *right);
}

// Refusals naming no one, or more employees than an address keeps apart,
// stay in the pace until a quiet spell; those of a kept employee go with its
// accepted login.
TEST(LoginThrottle, RefusalsNoAcceptedLoginClaimsKeepThePace) {
  LoginThrottle::Limits twoKept = pace;
  twoKept.employeesPerAddress = 2;
  LoginThrottle throttle(twoKept);
  const Clock::time_point now{};
  const std::optional<int32_t> named[] = {admin, agent, 3, 4, std::nullopt};
  for (const auto employee : named) {
    ASSERT_TRUE(throttle.reserveTurn("p", now, std::nullopt));
    throttle.refused("p", employee, now);
  }
  // Five refusals: 4 s. The agent's takes back one of them, employee 3's none.
  for (const int32_t employee : {agent, 3, admin}) {
    ASSERT_TRUE(throttle.reserveTurn("p", now, std::nullopt));
    throttle.accepted("p", employee);
  }
  // Three refusals remain, the lastRefusal still at `now`: the next turn is 1 s after it.
  const auto next = throttle.reserveTurn("p", now, std::nullopt);
  ASSERT_TRUE(next);
  EXPECT_EQ(*next - now, 1000ms);
  throttle.abandoned("p");
  EXPECT_EQ(throttle.trackedPeers(), 1u);
}

}  // namespace
