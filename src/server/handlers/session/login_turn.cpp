/*
 * Holds one login's reservation in its peer's throttle from waitForTurn until refused or accepted
 * settles it. reserved_ records whether a turn is still owed, and the destructor gives an
 * unsettled one back through abandoned.
 */
#include "server/handlers/session/login_turn.h"

#include "server/handlers/session/login_throttle.h"
#include "shared/protocol/connection.h"

LoginTurn::LoginTurn(LoginThrottle& throttle, WWWconnection& con)
    : throttle_(throttle), con_(con), peer_(con.getPeer() ? con.getPeer() : "") {}

LoginTurn::~LoginTurn() {
  if (reserved_) throttle_.abandoned(peer_);
}

bool LoginTurn::waitForTurn() {
  if (con_.loginTurnReserved) {
    // The accepting side waited for the turn, without a worker.
    con_.loginTurnReserved = false;
    reserved_ = true;
    return true;
  }
  const auto now = LoginThrottle::Clock::now();
  const auto turn = throttle_.reserveTurn(peer_, now, con_.inputDeadline);
  if (!turn) return false;
  reserved_ = true;
  // A turn that is already due needs no wait. Otherwise the socket waits until then, and a failed
  // wait leaves reserved_ set for the destructor.
  return *turn <= now || (con_.sock && con_.sock->waitWhileOpen(*turn));
}

void LoginTurn::refused(std::optional<int32_t> employee) {
  if (!reserved_) return;
  reserved_ = false;
  throttle_.refused(peer_, employee, LoginThrottle::Clock::now());
}

void LoginTurn::accepted(int32_t employee) {
  if (!reserved_) return;
  reserved_ = false;
  throttle_.accepted(peer_, employee);
}
