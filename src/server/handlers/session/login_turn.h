#pragma once
// One login's turn in the throttle of its peer's address (login_throttle.h),
// from the wait to the answer. A turn left unsettled, because the check
// raised or the connection ended, is given back when the object goes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class LoginThrottle;
class WWWconnection;

class LoginTurn {
 public:
  LoginTurn(LoginThrottle& throttle, WWWconnection& con);
  ~LoginTurn();
  LoginTurn(const LoginTurn&) = delete;
  LoginTurn& operator=(const LoginTurn&) = delete;

  // Takes over the turn the accepting side reserved and waited for (a
  // connection without a session). Otherwise (a logged-in session logging
  // in again, in its own slot) waits for the turn here, outside any
  // transaction and never past the deadline of the connection's request.
  // False when the turn would come later than that, or the connection ends
  // meanwhile: the login is then not checked and the connection ends
  // unanswered.
  bool waitForTurn();
  // The login named `employee` (nothing: its id names no one).
  void refused(std::optional<int32_t> employee);
  void accepted(int32_t employee);

 private:
  LoginThrottle& throttle_;
  WWWconnection& con_;
  std::string peer_;
  bool reserved_ = false;
};
