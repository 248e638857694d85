#pragma once
// Connections without a session wait in the lobby, on the accepting thread,
// and hold neither a client slot nor a worker: a slot belongs to a logged-in
// session. The lobby accepts every connection, gathers each one's request
// with poll() until it is whole, lets a login wait there for its address's
// turn, and hands a connection to the worker pool only then. After its
// request a connection still without a session comes back to wait for the
// next one. Its login deadline runs from the accept throughout; a
// connection whose request is ready waits for a free slot as long as it
// takes, as a client beyond the slots always has.
//
// Connections without a session are capped per peer address and in all:
// past a cap the oldest of that address (of the address holding the most,
// for the overall cap) is closed, so a flood from one machine never keeps
// another machine's agent out.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/api/incoming_request.h"

class TcpSocket;
class TolvarServerApi;

struct LobbyLimits {
  int connectionsPerPeer = 16;  // without a session, from one address
  int connections = 256;        // without a session, from every address
};

class ConnectionLobby {
 public:
  using Clock = std::chrono::steady_clock;

  // A connection whose request is whole and whose login turn, if it is a
  // login, has come: its request's bytes are put back in front of the
  // socket's, so the worker reads them as if they had just arrived.
  struct ReadyConnection {
    std::unique_ptr<TcpSocket> socket;
    std::string peer;
    std::optional<Clock::time_point> loginDeadline;
    bool loginTurnReserved = false;
  };

  explicit ConnectionLobby(TolvarServerApi& server, LobbyLimits limits = {});
  ~ConnectionLobby();
  ConnectionLobby(const ConnectionLobby&) = delete;
  ConnectionLobby& operator=(const ConnectionLobby&) = delete;

  // One round on the accepting thread: waits for the listening socket, the
  // waiting connections, a deadline or a worker's word, and handles what
  // happened. False once accepting has been cancelled or has failed for good.
  bool waitAndHandle();
  // The oldest ready connection of an address that has no request with a
  // worker yet; counts it as with a worker until requestServed().
  std::optional<ReadyConnection> takeReady();

  // From a worker: the request taken with takeReady() has been served. A
  // socket handed back waits for its connection's next request (it has no
  // session); none: the connection has ended or has become a session.
  void requestServed(const std::string& peer, std::unique_ptr<TcpSocket> socket,
                     std::optional<Clock::time_point> loginDeadline);
  // From any thread: makes the accepting thread's round end soon.
  void wake();

 private:
  struct Waiting;
  struct Returned {
    std::string peer;
    std::unique_ptr<TcpSocket> socket;
    std::optional<Clock::time_point> loginDeadline;
  };

  void acceptWaitingClients(Clock::time_point now);
  // Makes room past the caps, then keeps the connection waiting for its next request.
  void admit(std::unique_ptr<TcpSocket> socket, std::string peer, std::optional<Clock::time_point> loginDeadline,
             Clock::time_point now);
  void makeRoomFor(const std::string& peer);
  void takeReturned(Clock::time_point now);
  // Reads what the connection's request still wants; false when it ended.
  bool readRequest(Waiting& connection, Clock::time_point now);
  void requestIsWhole(Waiting& connection, Clock::time_point now);
  void passTime(Waiting& connection, Clock::time_point now);
  void close(Waiting& connection);
  void removeClosed();
  int pollTimeoutMillis(Clock::time_point now) const;
  std::optional<Clock::time_point> deadlineOf(const Waiting& connection) const;

  TolvarServerApi& server_;
  LobbyLimits limits_;
  int wakeFd_ = -1;
  std::vector<std::unique_ptr<Waiting>> waiting_;
  uint64_t nextOrder_ = 0;
  // Addresses with a request at a worker (one each at most).
  std::set<std::string> withWorker_;
  // The listening socket rests a moment when the process runs out of descriptors.
  std::optional<Clock::time_point> listenerRestsUntil_;
  bool acceptFailed_ = false;  // for good: the accept loop ends

  std::mutex returnedMutex_;
  std::vector<Returned> returned_;
};
