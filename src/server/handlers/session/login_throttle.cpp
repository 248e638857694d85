/*
 * Keeps each address's login state in one map under mutex_. reserveTurn counts a login as pending
 * and pushes the address's next turn back. refused, accepted or abandoned then settles that turn:
 * adding a refusal, taking back the employee's own refusals, or only releasing it. Quiet addresses
 * are dropped at each reservation.
 */
#include "server/handlers/session/login_throttle.h"

#include <algorithm>

LoginThrottle::Duration LoginThrottle::delayAfter(int refusals, const Limits& limits) {
  // The free refusals are answered at once; the login after the last of them waits firstDelay.
  const int beyondFree = refusals - limits.freeRefusals + 1;
  if (beyondFree <= 0) return Duration::zero();
  Duration delay = limits.firstDelay;
  // Stopping at the ceiling keeps the doubling bounded for large counts. With the defaults (3
  // free, 1 s, 4 s): 2 refusals give 0, 3 give 1 s, 4 give 2 s, and 5 or more give 4 s.
  for (int step = 1; step < beyondFree && delay < limits.longestDelay; ++step) delay *= 2;
  return std::min(delay, limits.longestDelay);
}

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::reserveTurn(
    const std::string& peer, Clock::time_point now, std::optional<Clock::time_point> latest) {
  std::lock_guard lock(mutex_);
  forgetQuietPeers(now);
  PeerState& state = peers_[peer];
  const Clock::time_point turn = std::max(now, state.nextTurn);
  if (latest && turn > *latest) {
    // An entry with no refusals and no reserved turn, such as one operator[] has just made, is
    // erased again, so a turn past `latest` leaves nothing behind.
    if (state.refusals == 0 && state.pending == 0) peers_.erase(peer);
    return std::nullopt;
  }
  // The turns after this one are spaced as if this one were refused too.
  ++state.pending;
  // Example: with 3 refusals and this turn now pending, the count is 4, so the next turn comes 2 s
  // after this one under the defaults.
  state.nextTurn = turn + delayAfter(state.refusals + state.pending, limits_);
  return turn;
}

void LoginThrottle::refused(const std::string& peer, std::optional<int32_t> employee, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  PeerState& state = peers_[peer];
  state.pending = std::max(state.pending - 1, 0);
  ++state.refusals;
  state.lastRefusal = now;
  if (employee) {
    // Ids are the peer's choice: past the bound, a refusal is nobody's to take back.
    const auto named = state.byEmployee.find(*employee);
    if (named != state.byEmployee.end()) ++named->second;
    else if (state.byEmployee.size() < limits_.employeesPerAddress) state.byEmployee.emplace(*employee, 1);
  }
  // The delay counts from the answer, however long the check took.
  state.nextTurn = std::max(state.nextTurn, now + delayAfter(state.refusals, limits_));
}

void LoginThrottle::accepted(const std::string& peer, int32_t employee) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(peer);
  if (found == peers_.end()) return;
  PeerState& state = found->second;
  if (const auto named = state.byEmployee.find(employee); named != state.byEmployee.end()) {
    state.refusals -= named->second;
    state.byEmployee.erase(named);
  }
  settleTurn(found);
}

void LoginThrottle::abandoned(const std::string& peer) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(peer);
  if (found != peers_.end()) settleTurn(found);
}

void LoginThrottle::settleTurn(Peers::iterator peer) {
  PeerState& state = peer->second;
  state.pending = std::max(state.pending - 1, 0);
  if (state.pending > 0) return;  // later turns keep their spacing
  if (state.refusals == 0) {
    peers_.erase(peer);
    return;
  }
  // While turns were reserved, nextTurn counted them as refusals. With none left, it is recomputed
  // from the last refusal alone, which can move it earlier.
  state.nextTurn = state.lastRefusal + delayAfter(state.refusals, limits_);
}

void LoginThrottle::setLimits(Limits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

std::size_t LoginThrottle::trackedPeers() const {
  std::lock_guard lock(mutex_);
  return peers_.size();
}

int LoginThrottle::reservedTurns(const std::string& peer) const {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(peer);
  return found == peers_.end() ? 0 : found->second.pending;
}

void LoginThrottle::forgetQuietPeers(Clock::time_point now) {
  std::erase_if(peers_, [&](const auto& entry) {
    const PeerState& state = entry.second;
    // An address with a reserved turn, or a turn still in the future, is kept even past
    // forgetAfter, so forgetting never cuts a wait short.
    return state.pending == 0 && now >= state.nextTurn && now - state.lastRefusal >= limits_.forgetAfter;
  });
}
