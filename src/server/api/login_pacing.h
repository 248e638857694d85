#pragma once
// The pace of logins per peer address, as the accepting side sees it: a
// login whose request has arrived whole reserves its address's next turn and
// waits for it without a worker (the login command settles the turn), or
// gives it back when its connection ends first.
#include <chrono>
#include <optional>
#include <string>

class LoginPacing {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~LoginPacing() = default;
  // Reserves the address's next turn, at `now` or later, and returns it;
  // nothing (and no reservation) when that turn comes after `latest`.
  virtual std::optional<Clock::time_point> reserveTurn(const std::string& peer, Clock::time_point now,
                                                       std::optional<Clock::time_point> latest) = 0;
  // The turn went unused: the connection ended before it came.
  virtual void abandoned(const std::string& peer) = 0;
};
