/*
 * Holds client connections between accept and a worker: each is read until its request is whole, a
 * login may wait for a turn from login pacing, and ready ones are handed out by takeReady.
 * waitAndHandle runs one round: it polls the cancel handle, the wake eventfd, the listener and
 * every waiting socket, reads or closes the sockets that stirred, takes back what workers
 * returned, accepts new clients, applies deadlines and drops closed entries. requestServed queues
 * a worker's returned socket under a mutex and wakes the poll. withWorker_ keeps a peer out of
 * takeReady until its connection comes back.
 */
#include "server/api/connection_lobby.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "net/tcp_socket.h"
#include "server/api/deadlines.h"
#include "server/api/login_pacing.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/protocol.h"

namespace {

using Clock = ConnectionLobby::Clock;

// Clients accepted in one round, so that waiting connections are looked at
// between the bursts of a flood.
constexpr int acceptsPerRound = 64;
// How long the listening socket rests when no descriptor is left for a new client.
constexpr std::chrono::milliseconds listenerRest{100};

}  // namespace

// Stage moves Reading, WaitingForTurn, Ready, or to Closed from any of them; closed entries stay
// in waiting_ until removeClosed.
struct ConnectionLobby::Waiting {
  enum class Stage { Reading, WaitingForTurn, Ready, Closed };

  std::unique_ptr<TcpSocket> socket;
  std::string peer;
  uint64_t order = 0;  // admission order: the oldest goes first past a cap
  std::optional<Clock::time_point> loginDeadline;
  // The command index must arrive by then, and from its arrival on the whole request.
  std::optional<Clock::time_point> readDeadline;
  std::optional<IncomingRequest> request;
  Stage stage = Stage::Reading;
  std::optional<Clock::time_point> turn;  // a reserved login turn
  // Drawn from the same counter as order when the connection becomes Ready; takeReady hands out
  // the smallest first.
  uint64_t readyOrder = 0;
};

// If eventfd fails, wakeFd_ is negative; poll then ignores its entry and the destructor skips
// closing it.
ConnectionLobby::ConnectionLobby(TolvarServerApi& server, LobbyLimits limits)
    : server_(server), limits_(limits), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ConnectionLobby::~ConnectionLobby() {
  for (auto& connection : waiting_) close(*connection);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// The write's result is not needed: any nonzero counter already makes the eventfd readable.
void ConnectionLobby::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// A null socket only clears the peer from withWorker_ when taken; wake() lets takeReturned run
// without waiting for a timeout.
void ConnectionLobby::requestServed(const std::string& peer, std::unique_ptr<TcpSocket> socket,
                                   std::optional<Clock::time_point> loginDeadline) {
  {
    std::lock_guard lock(returnedMutex_);
    returned_.push_back({peer, std::move(socket), loginDeadline});
  }
  wake();
}

// Returns false to stop: missing handles, a poll failure, the cancel handle signalled, or an
// accept error that is not a shortage.
bool ConnectionLobby::waitAndHandle() {
  const int listener = server_.listenerHandle();
  const int cancel = server_.cancelHandle();
  if (listener < 0 || cancel < 0) return false;
  const Clock::time_point before = Clock::now();
  // A resting listener gets fd -1, which poll skips, so new clients stay in the backlog until the
  // rest ends.
  const bool listenerRests = listenerRestsUntil_ && before < *listenerRestsUntil_;

  std::vector<pollfd> waits;
  waits.reserve(3 + waiting_.size());
  // Slots 0, 1 and 2 are cancel, wake and listener; waiting connection i sits at i + 3.
  waits.push_back({cancel, POLLIN, 0});
  waits.push_back({wakeFd_, POLLIN, 0});
  waits.push_back({listenerRests ? -1 : listener, POLLIN, 0});
  for (const auto& connection : waiting_) {
    // Past the request, data from the peer does not wake the lobby; its end does.
    const short events = connection->stage == Waiting::Stage::Reading ? short(POLLIN | POLLRDHUP) : short(POLLRDHUP);
    waits.push_back({connection->socket->handle(), events, 0});
  }
  // On EINTR every revents stays zero, so the round only applies deadlines.
  if (::poll(waits.data(), waits.size(), pollTimeoutMillis(before)) < 0 && errno != EINTR) {
    std::fprintf(stderr, "WWWapi::connect: poll failed: %s\n", std::strerror(errno));
    return false;
  }
  // Cancellation wins over any other event in the same round.
  if (waits[0].revents != 0) return false;

  // Taken after the wait, so deadlines that passed during poll take effect in this round.
  const Clock::time_point now = Clock::now();
  // The connections polled are the first ones of the list: admissions below only append.
  for (std::size_t i = 0; i + 3 < waits.size(); ++i) {
    Waiting& connection = *waiting_[i];
    const short events = waits[i + 3].revents;
    if (events == 0) continue;
    if (connection.stage == Waiting::Stage::Reading) {
      if (!readRequest(connection, now)) close(connection);
    } else {
      close(connection);  // the peer left while its login or a slot was awaited
    }
  }
  // Reading resets the counter to zero, so the next poll blocks again until another wake.
  if (waits[1].revents != 0) {
    uint64_t count;
    [[maybe_unused]] auto read = ::read(wakeFd_, &count, sizeof count);
  }
  takeReturned(now);
  if (waits[2].revents != 0) acceptWaitingClients(now);
  // Closes Reading connections past their deadline and moves those whose turn has come to Ready.
  for (auto& connection : waiting_) passTime(*connection, now);
  // Only now, because the loop above relies on waiting_ keeping the positions it had when waits
  // was built.
  removeClosed();
  return !acceptFailed_;
}

void ConnectionLobby::acceptWaitingClients(Clock::time_point now) {
  for (int accepted = 0; accepted < acceptsPerRound; ++accepted) {
    std::unique_ptr<TcpSocket> client = server_.acceptWaiting();
    if (!client) {
      const int error = server_.acceptError();
      // Example: out of descriptors, the listener is skipped until now + 100 ms; a null client
      // with NoError just ends the round.
      if (TcpSocket::isResourceShortage(error)) {
        listenerRestsUntil_ = now + listenerRest;
      } else if (error != TcpSocket::NoError) {
        acceptFailed_ = true;  // polling the listener again would only fail again, at once
      }
      return;
    }
    // Peers whose address cannot be read share the empty string, and so one per-peer cap.
    std::string peer = client->peerAddress().value_or("");
    admit(std::move(client), std::move(peer), deadlineAfter(now, server_.loginTimeLimit), now);
  }
}

void ConnectionLobby::takeReturned(Clock::time_point now) {
  std::vector<Returned> returned;
  {
    std::lock_guard lock(returnedMutex_);
    // Swapped out under the lock, so admit and the closes it may cause run without returnedMutex_.
    returned.swap(returned_);
  }
  for (Returned& back : returned) {
    // Erased for a null socket too, so the peer can be served again even when its worker kept no
    // connection.
    withWorker_.erase(back.peer);
    // A returned connection keeps its first login deadline rather than a fresh one.
    if (back.socket) admit(std::move(back.socket), std::move(back.peer), back.loginDeadline, now);
  }
}

void ConnectionLobby::admit(std::unique_ptr<TcpSocket> socket, std::string peer,
                            std::optional<Clock::time_point> loginDeadline, Clock::time_point now) {
  // Runs before the push, so the caps count the connection about to join.
  makeRoomFor(peer);
  auto connection = std::make_unique<Waiting>();
  connection->socket = std::move(socket);
  connection->peer = std::move(peer);
  connection->order = nextOrder_++;
  connection->loginDeadline = loginDeadline;
  connection->readDeadline = earlier(deadlineAfter(now, server_.commandTimeLimit), loginDeadline);
  connection->request.emplace(server_.requestHasBody);
  waiting_.push_back(std::move(connection));
}

// Example with caps 2 per peer and 4 in all, and A:2, B:1 waiting when another A arrives: A's
// oldest closes, leaving A:1, B:1, total 2, so no second close follows.
void ConnectionLobby::makeRoomFor(const std::string& peer) {
  std::map<std::string, int> perPeer;
  int total = 0;
  for (const auto& connection : waiting_) {
    if (connection->stage == Waiting::Stage::Closed) continue;
    ++perPeer[connection->peer];
    ++total;
  }
  const auto closeOldestOf = [&](const std::string& address) {
    Waiting* oldest = nullptr;
    for (const auto& connection : waiting_) {
      if (connection->stage == Waiting::Stage::Closed || connection->peer != address) continue;
      if (!oldest || connection->order < oldest->order) oldest = connection.get();
    }
    if (oldest) close(*oldest);
    --perPeer[address];
    --total;
  };
  // Indexing inserts the new peer at zero, so perPeer is never empty for max_element below.
  if (perPeer[peer] >= limits_.connectionsPerPeer) closeOldestOf(peer);
  if (total >= limits_.connections) {
    const auto busiest = std::max_element(perPeer.begin(), perPeer.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    closeOldestOf(busiest->first);
  }
}

// Asks only for what the request still wants, so bytes past it stay in the socket for the worker;
// false means close: read error, refused request, or closed while reserving a turn.
bool ConnectionLobby::readRequest(Waiting& connection, Clock::time_point now) {
  char buffer[4096];
  while (connection.request->wanted() > 0) {
    const long got = connection.socket->readAvailable(buffer, std::min(sizeof buffer, connection.request->wanted()));
    if (got < 0) return false;
    if (got == 0) return true;  // the rest is still on its way
    const bool hadIndex = connection.request->indexHasArrived();
    connection.request->take(buffer, static_cast<std::size_t>(got));
    if (!hadIndex && connection.request->indexHasArrived()) {
      // The whole request arrives within the command time limit, however slowly its bytes come.
      connection.readDeadline = earlier(deadlineAfter(now, server_.commandTimeLimit), connection.loginDeadline);
    }
  }
  if (connection.request->state() == IncomingRequest::State::Refused) return false;
  requestIsWhole(connection, now);
  return connection.stage != Waiting::Stage::Closed;
}

// Only logins under pacing reserve a turn; any other request becomes Ready through the passTime
// call below, in this same round.
void ConnectionLobby::requestIsWhole(Waiting& connection, Clock::time_point now) {
  LoginPacing* pacing = server_.loginPacing();
  if (connection.request->command() == command::login && pacing) {
    // The reservation is bounded by readDeadline, so a turn that comes too late is refused here.
    connection.turn = pacing->reserveTurn(connection.peer, now, connection.readDeadline);
    if (!connection.turn) {
      // The turn would come after the login deadline: closed unanswered.
      close(connection);
      return;
    }
  }
  connection.stage = Waiting::Stage::WaitingForTurn;
  passTime(connection, now);
}

void ConnectionLobby::passTime(Waiting& connection, Clock::time_point now) {
  switch (connection.stage) {
    case Waiting::Stage::Reading:
      if (const auto deadline = deadlineOf(connection); deadline && now >= *deadline) close(connection);
      return;
    case Waiting::Stage::WaitingForTurn:
      if (connection.turn && now < *connection.turn) return;
      connection.stage = Waiting::Stage::Ready;
      connection.readyOrder = nextOrder_++;
      return;
    case Waiting::Stage::Ready:
    case Waiting::Stage::Closed:
      return;
  }
}

// When the lobby must look at the connection again; Ready and Closed entries need no wakeup.
std::optional<Clock::time_point> ConnectionLobby::deadlineOf(const Waiting& connection) const {
  switch (connection.stage) {
    case Waiting::Stage::Reading:
      return connection.readDeadline;
    case Waiting::Stage::WaitingForTurn:
      return connection.turn;
    case Waiting::Stage::Ready:
    case Waiting::Stage::Closed:
      return std::nullopt;
  }
  return std::nullopt;
}

// Example: a deadline 2.3 ms away gives 3; none at all gives -1, a wait without limit.
int ConnectionLobby::pollTimeoutMillis(Clock::time_point now) const {
  std::optional<Clock::time_point> next = listenerRestsUntil_ && now < *listenerRestsUntil_ ? listenerRestsUntil_ : std::nullopt;
  for (const auto& connection : waiting_) next = earlier(next, deadlineOf(*connection));
  if (!next) return -1;
  if (*next <= now) return 0;
  // Rounded up, so the round after the wait finds the moment passed.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
  return static_cast<int>(std::min<long long>(left, 1'000'000'000));
}

// Repeated calls do nothing; a reserved turn that will not be used is given back to pacing, and
// the entry stays until removeClosed.
void ConnectionLobby::close(Waiting& connection) {
  if (connection.stage == Waiting::Stage::Closed) return;
  if (connection.turn && server_.loginPacing()) server_.loginPacing()->abandoned(connection.peer);
  connection.turn.reset();
  connection.socket.reset();
  connection.stage = Waiting::Stage::Closed;
}

void ConnectionLobby::removeClosed() {
  std::erase_if(waiting_, [](const auto& connection) { return connection->stage == Waiting::Stage::Closed; });
}

// Picks the earliest Ready connection whose peer has none with a worker, so each peer is served
// one request at a time.
std::optional<ConnectionLobby::ReadyConnection> ConnectionLobby::takeReady() {
  Waiting* first = nullptr;
  for (const auto& connection : waiting_) {
    if (connection->stage != Waiting::Stage::Ready || withWorker_.contains(connection->peer)) continue;
    if (!first || connection->readyOrder < first->readyOrder) first = connection.get();
  }
  if (!first) return std::nullopt;
  ReadyConnection ready;
  // The request read in the lobby goes back to the socket through unread before the socket leaves.
  first->socket->unread(first->request->bytes());
  ready.socket = std::move(first->socket);
  ready.peer = first->peer;
  ready.loginDeadline = first->loginDeadline;
  ready.loginTurnReserved = first->turn.has_value();
  first->turn.reset();  // the worker's to settle now
  // Closed without close(), so the turn is not reported abandoned; the socket has already moved to
  // the worker.
  first->stage = Waiting::Stage::Closed;
  withWorker_.insert(ready.peer);
  removeClosed();
  return ready;
}
