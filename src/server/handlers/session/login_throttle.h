#pragma once
// Refused logins slow down per peer address, so passwords can't be guessed
// at the speed of the wire. The first few refusals in a row are answered at
// once; after them each further login from that address is checked only
// once a delay has passed since the last refusal, a delay that doubles with
// every refusal up to a ceiling. An accepted login starts the address afresh,
// and so does a quiet spell.
//
// Logins from one address take turns: each reserves the next moment the
// address may try, so parallel connections gain nothing. The check comes
// only after the turn, so a peer can't tell a right password sooner than
// a wrong one.
#include <chrono>
#include <cstddef>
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
  void refused(const std::string& peer, Clock::time_point now);
  void accepted(const std::string& peer);
  // The turn went unused: the connection ended before it came.
  void abandoned(const std::string& peer) override;

  // Tests and the server's settings; applies to turns reserved from now on.
  void setLimits(Limits limits);
  // Addresses with a state kept, for tests.
  std::size_t trackedPeers() const;

 private:
  struct PeerState {
    int refusals = 0;      // in a row
    int pending = 0;       // reserved turns not settled yet
    Clock::time_point nextTurn{};
    Clock::time_point lastRefusal{};
  };
  // Forgets the addresses that have been quiet for forgetAfter.
  void forgetQuietPeers(Clock::time_point now);

  mutable std::mutex mutex_;
  Limits limits_;
  std::unordered_map<std::string, PeerState> peers_;
};
