#pragma once
// The connection server: the listening socket, the handing of an accepted
// client to a connection slot, and the serve loop that runs each request
// through the command table as one transaction.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "net/tcp_socket.h"
#include "server/api/handler_table.h"
#include "server/api/failed_command_bound.h"

class dbDatabase;
class WWWconnection;
class LoginPacing;

class TolvarServerApi {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // pacing: the pace of logins per address, which the accepting side waits
  // for; none: logins are not paced.
  TolvarServerApi(dbDatabase& database, CommandTable handlers, LoginPacing* pacing = nullptr);
  virtual ~TolvarServerApi();
  TolvarServerApi(const TolvarServerApi&) = delete;
  TolvarServerApi& operator=(const TolvarServerApi&) = delete;

  // Listens on "host:port" ("localhost" or an empty host: every interface),
  // closing any earlier listening socket first. A failure is reported on
  // standard error.
  bool open(std::string_view address, int listenQueueLength);
  void close();

  // For the accepting side, which polls the listening socket itself: its
  // descriptor and the one cancelAccept() wakes (-1 when not listening),
  // and the next client waiting, if any, without waiting (acceptError()
  // tells why there was none).
  int listenerHandle() const;
  int cancelHandle() const;
  std::unique_ptr<TcpSocket> acceptWaiting();
  int acceptError() const;
  LoginPacing* loginPacing() const { return loginPacing_; }

  // Gives the slot a connection the accepting side has gathered: its
  // socket, its peer's address, its login deadline, and whether its login
  // turn is already reserved. The slot has no session.
  void adopt(WWWconnection& slot, std::unique_ptr<TcpSocket> socket, std::string peer,
             std::optional<TimePoint> loginDeadline, bool loginTurnReserved);
  // Takes the socket back out of the slot (a connection without a session
  // that waits for its next request).
  std::unique_ptr<TcpSocket> release(WWWconnection& slot);

  // Serves one client until its session ends; the slot's socket is dropped
  // at the end. Always true.
  virtual bool serve(WWWconnection& con);
  // Serves the next request of the connection, as one transaction. False
  // when the connection has ended (its socket is then dropped). A
  // connection that has no session after it goes back to the accepting side.
  bool serveRequest(WWWconnection& con);

  // Drops the slot's socket, ending its connection.
  void disconnect(WWWconnection& slot);
  // Wakes the accepting side for good (shut-down); any thread.
  void cancelAccept();
  // Ends the slot's connection from another thread: its reads fail at once.
  void interrupt(WWWconnection& slot);

  const std::string& address() const { return address_; }
  int port() const { return listener_ ? listener_->localPort() : 0; }

  // How long the serve loop waits for the next command index; no limit
  // after construction, the server thread sets it when it opens the server.
  std::chrono::milliseconds commandTimeLimit{TcpSocket::noTimeLimit};
  // How long a reply write may wait for the client to read: a peer that asks
  // for a file and never reads it must not hold its worker for good.
  std::chrono::milliseconds replyTimeLimit{std::chrono::seconds(180)};
  // Without a session a reply must be taken by the login deadline; one whose
  // request waited past it for a free slot has this long.
  std::chrono::milliseconds lateLoginReplyTime{std::chrono::seconds(5)};
  // How long a connection may stay without a logged-in employee: a peer
  // that never logs in, or sends a byte now and then, is closed. Negative:
  // no limit.
  std::chrono::milliseconds loginTimeLimit{std::chrono::seconds(30)};
  // How long one command's database work may run once its transaction has
  // begun; past it the command fails and changes nothing. Negative: no limit.
  std::chrono::milliseconds workTimeLimit{std::chrono::seconds(10)};
  // How many failed commands are recorded per hour for each peer address
  // without a login and each logged-in employee (failed_command_bound.h); the
  // rest are counted.
  int32_t failedCommandsPerHour = 20;
  // Which requests carry a body, for the accepting side that gathers them
  // whole: the protocol's, unless a test table has its own.
  bool (*requestHasBody)(int32_t command) = command::hasBody;

 private:
  bool isServedCommand(int32_t command) const;
  // Waits for the next command index within the command time limit, and
  // before the login deadline when there is one.
  bool readCommandIndex(WWWconnection& con, int32_t& command, std::optional<TimePoint> loginDeadline);
  // One request: runs the handler, commits, sends the reply. False ends the session.
  bool serveCommand(WWWconnection& con, int32_t command);
  std::optional<TimePoint> replyDeadline(const WWWconnection& con) const;
  // A login turn the accepting side reserved and the command left unused goes back.
  void giveBackLoginTurn(WWWconnection& con);
  // Records the failed command in the failed-command log, within the bound
  // of its peer address or employee.
  void recordFailure(const WWWconnection& con, int32_t command);
  // Runs the end-of-connection handler, then commits or rolls back.
  void endSession(WWWconnection& con, bool commit);

  std::string address_;
  dbDatabase& database_;
  CommandTable handlers_;
  LoginPacing* loginPacing_;
  std::unique_ptr<TcpSocket> listener_;
  FailedCommandBound failedCommandBound_;
  // Guards the replacement of slot sockets against interrupt() from another thread.
  std::mutex socketMutex_;
};
