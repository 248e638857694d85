#pragma once
// Refused logins slow down per peer address, so passwords can't be guessed
// at the speed of the wire. The first few refusals in a row are answered at
// once; after them each further login from that address is checked only
// once a delay has passed since the last refusal, a delay that doubles with
// every refusal up to a ceiling. An accepted login takes back only the
// refusals of its own employee: another employee's refusals from that address
// keep their pace, so knowing one password doesn't speed up guessing another.
// A quiet spell starts the address afresh.
//
// Logins from one address take turns: each reserves the next moment the
// address may try, so parallel connections gain nothing. The check comes
// only after the turn, so a peer can't tell a right password sooner than
// a wrong one.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/api/login_pacing.h"

struct LoginThrottleLimits {
  int freeRefusals = 3;                                                // refusals in a row answered at once
  std::chrono::milliseconds firstDelay{1000};                          // the wait after them
  std::chrono::milliseconds longestDelay{4000};                        // the ceiling of the doubling
  std::chrono::milliseconds forgetAfter{std::chrono::minutes(15)};     // quiet: the address starts afresh
  // Employees whose refusals an address keeps apart; refusals naming others
  // (or no one) count toward the pace but no accepted login takes them back.
  std::size_t employeesPerAddress = 16;
};

class LoginThrottle : public LoginPacing {
 public:
  using Duration = std::chrono::milliseconds;
  using Limits = LoginThrottleLimits;

  explicit LoginThrottle(Limits limits = {}) : limits_(limits) {}
  LoginThrottle(const LoginThrottle&) = delete;
  LoginThrottle& operator=(const LoginThrottle&) = delete;

  // The wait before the next login, once this many refusals came in a row.
  static Duration delayAfter(int refusals, const Limits& limits);

  // Reserves the address's next turn, at `now` or later, and returns it;
  // nothing (and no reservation) when that turn comes after `latest`.
  // Each turn is settled by exactly one of refused, accepted or abandoned.
  std::optional<Clock::time_point> reserveTurn(const std::string& peer, Clock::time_point now,
                                               std::optional<Clock::time_point> latest) override;
  // The login named `employee` (its oid; nothing when the id names no one).
  void refused(const std::string& peer, std::optional<int32_t> employee, Clock::time_point now);
  void accepted(const std::string& peer, int32_t employee);
  // The turn went unused: the connection ended before it came.
  void abandoned(const std::string& peer) override;

  // Tests and the server's settings; applies to turns reserved from now on.
  void setLimits(Limits limits);
  // Addresses with a state kept, for tests.
  std::size_t trackedPeers() const;
  // Turns of the address reserved and not settled yet, for tests.
  int reservedTurns(const std::string& peer) const;

 private:
  struct PeerState {
    int refusals = 0;      // in a row, not yet taken back: the pace
    int pending = 0;       // reserved turns not settled yet
    Clock::time_point nextTurn{};
    Clock::time_point lastRefusal{};
    // Of the refusals, those naming each employee (at most employeesPerAddress).
    std::unordered_map<int32_t, int> byEmployee;
  };
  using Peers = std::unordered_map<std::string, PeerState>;
  // One turn fewer is out: with none left, the next follows the refusals
  // that remain, and an address without any is forgotten.
  void settleTurn(Peers::iterator peer);
  // Forgets the addresses that have been quiet for forgetAfter.
  void forgetQuietPeers(Clock::time_point now);

  mutable std::mutex mutex_;
  Limits limits_;
  Peers peers_;
};
