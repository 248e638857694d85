/*
 * Runs every exchange of ClientSession over one WWWconnection. runExchange is the core: it empties
 * the output, writes and sends the request, sets the reply deadline, reads one message and hands
 * it to a reader, dropping the socket through lose() at any failure. exchange() puts
 * readyForRequest() in front of it, which may log in again through reconnectWith(). request(), the
 * record templates and listCall() build on exchange(), login and checkMessages call runExchange
 * directly, and keepAlive and the logout only send.
 */
#include "client/session/client_session.h"

#include <cerrno>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "net/tcp_socket.h"
#include "shared/wire/login_wire.h"

namespace {

// Writes the request's body and sends it. A body longer than a message may
// be is refused while it is written: nothing is sent, as in a failed send.
bool sendRequest(WWWconnection& con, int32_t command, const std::function<void(WWWconnection&)>& body) {
  try {
    // A body that cannot be written (one too long for a message) throws; reset() then drops
    // whatever was written, so the next exchange does not start with part of this one.
    if (body) body(con);
  } catch (const std::exception&) {
    con.reset();
    return false;
  }
  return con.sendCommand(command);
}

}  // namespace

// The default pause blocks the calling thread; setConnectPolicy may replace it, as a test would.
ClientSession::ClientSession() : sleep_([](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

void ClientSession::setConnectPolicy(ConnectPolicy policy, Sleep sleep) {
  policy_ = policy;
  if (sleep) sleep_ = std::move(sleep);
}

void ClientSession::setTransferLimit(std::chrono::milliseconds limit) {
  transferLimit_ = limit;
  // The current socket takes the new limit at once; later sockets get it in connectWith.
  if (connection_.sock) connection_.sock->setWriteTimeLimit(limit);
}

bool ClientSession::connect() { return connectWith(policy_); }

// Only a refused connection is worth another attempt: any other error (no
// such host, no route) would fail the same way again.
bool ClientSession::connectWith(const ConnectPolicy& policy) {
  disconnect();
  // With the default policy (5 attempts, 5000 ms pause), a server that keeps refusing costs five
  // connects and four pauses, about 20 seconds; attempts of 1 or less make a single try.
  for (int attempt = 1;; ++attempt) {
    auto socket = std::make_unique<TcpSocket>();
    if (socket->connect(serverAddress, policy.connectLimit.value_or(TcpSocket::noTimeLimit))) {
      socket->setWriteTimeLimit(transferLimit_);
      connection_.sock = std::move(socket);
      return true;
    }
    if (socket->errorCode() != ECONNREFUSED || attempt >= policy.attempts) return false;
    sleep_(policy.pause);
  }
}

// The login reply is a session only for an employee's oid, which is above 0;
// every other status refuses. A reply that cannot be read, or ends inside the
// employee record, refuses too.
LoginResult ClientSession::login() { return loginWithin(transferLimit_); }

LoginResult ClientSession::loginWithin(std::chrono::milliseconds replyLimit) {
  LoginReply reply;
  const Stage reached = runExchange(
      command::login,
      [&](WWWconnection& con) {
        writeLoginRequest(con, LoginRequest{protocolVersion, loginHdsn, loginId, loginPassword});
      },
      [&](WWWconnection& con) { reply = readLoginReply(con); }, false, replyLimit);
  LoginResult result;
  if (reached == Stage::Answered && reply.accepted()) {
    result.outcome = LoginResult::Accepted;
    result.employee = reply.employee;
    // The employee's oid is the reply's status, not a field read with the record.
    result.employee.oid = reply.status;
    result.heading = reply.heading;
    return result;
  }
  // A reply that was read but not accepted is WrongVersion only for that one status; any other
  // status is Refused.
  if (reached == Stage::NotSent) result.outcome = LoginResult::NotSent;
  else if (reached == Stage::Unanswered) result.outcome = LoginResult::Unanswered;
  else if (reply.status == loginReply::wrongVersion) result.outcome = LoginResult::WrongVersion;
  else result.outcome = LoginResult::Refused;
  disconnect();
  return result;
}

void ClientSession::adoptLogin(const LoginResult& result) {
  currentEmployee = result.employee;
  printHeading = result.heading;
  resumable_ = true;
}

LoginResult::Outcome ClientSession::reconnect() { return reconnectWith(policy_, transferLimit_); }

LoginResult::Outcome ClientSession::reconnectWith(const ConnectPolicy& policy, std::chrono::milliseconds replyLimit) {
  // The old connection gets a logout first; a failed login drops the new one inside loginWithin.
  endConnection();
  if (!connectWith(policy)) return LoginResult::NotSent;
  const LoginResult::Outcome outcome = loginWithin(replyLimit).outcome;
  // The resume handler hears only of an accepted login, not of refused or unanswered ones.
  if (outcome == LoginResult::Accepted && resumeHandler_) resumeHandler_();
  return outcome;
}

// A server that ended the connection since the last exchange (it restarted)
// has read nothing sent now: that connection counts as lost already. One
// quick attempt, as the agent waits; the loss is reported only when the
// request cannot go.
bool ClientSession::readyForRequest() {
  const bool hadSocket = connected();
  // A live socket whose peer has not closed is used as it is; nothing is sent to test it.
  if (hadSocket && !connection_.sock->peerHasClosed()) return true;
  disconnect();
  const bool mayResume = resumable_ && (!resumeCheck_ || resumeCheck_());
  // One attempt with no pause; resumeLimit_ bounds both the connect and the login's reply instead
  // of the transfer limit.
  if (mayResume && reconnectWith(ConnectPolicy{1, std::chrono::milliseconds(0), resumeLimit_}, resumeLimit_) ==
                       LoginResult::Accepted)
    return true;
  // With no socket and no resume allowed (never logged in, logged out, or the resume check said
  // no), the request fails without a report.
  if ((hadSocket || mayResume) && lossHandler_) lossHandler_();
  return false;
}

RequestStatus ClientSession::fetchCurrentEmployee() {
  // get() replaces the whole record with the one read, so the oid is saved and put back; on a
  // failed get the record stays as it was.
  const int32_t oid = currentEmployee.oid;
  const RequestStatus status = get(oid, currentEmployee);
  currentEmployee.oid = oid;
  if (status.isDone()) employeeName = currentEmployee.name;
  return status;
}

void ClientSession::logout() {
  // Cleared before the logout so that no later request logs in again by itself.
  resumable_ = false;
  endConnection();
}

void ClientSession::suspend() { endConnection(); }

void ClientSession::endConnection() {
  if (!connected()) return;
  // Emptying the output first sends the logout with no body; its result is not checked, since the
  // socket is dropped either way.
  connection_.reset();
  connection_.sendCommand(command::logout);
  disconnect();
}

void ClientSession::disconnect() {
  connection_.reset();
  connection_.sock.reset();
}

bool ClientSession::keepAlive(const std::string& text) {
  // Goes through sendOnly, so a lost connection is not logged in again here; the call just returns
  // false.
  return sendOnly(command::keepAlive, [&](WWWconnection& con) { con.writeString(std::string_view(text)); });
}

// The timer's check finds a lost connection, as every request does, but does
// not log in again by itself: that is for the agent's requests and 重新連線.
std::optional<int32_t> ClientSession::checkMessages() {
  int32_t count = 0;
  // Calls runExchange directly, skipping readyForRequest, with reportLoss true.
  const Stage reached = runExchange(
      command::get,
      [&](WWWconnection& con) { writeMessageCheckRequest(con, currentEmployee.oid); },
      [&](WWWconnection& con) { count = readStatus(con); }, true, transferLimit_);
  // The count is whatever status the reply opened with.
  if (reached != Stage::Answered) return std::nullopt;
  return count;
}

bool ClientSession::addIdle(int32_t milliseconds) {
  idleTime += milliseconds;
  // With 60000 ms ticks, the 30th tick reaches exactly 1,800,000 and still returns false; the 31st
  // returns true.
  return idleTime > idleLimit;
}

RequestStatus ClientSession::remove(const char* table, int32_t oid) { return removeWith(table, oid, {}); }

RequestStatus ClientSession::removeWith(std::string_view table, int32_t oid, const BodyWriter& rest) {
  return request(command::remove, [&](WWWconnection& con) {
    writeRecordRequestHead(con, table, oid);
    if (rest) rest(con);
  });
}

RequestStatus ClientSession::request(int32_t command, const BodyWriter& body) {
  RequestStatus status;
  // The status is the reply's first value, whatever the server put there; only a failed exchange
  // becomes lostExchange().
  if (!exchange(command, body, [&](WWWconnection& con) { status.code = readStatus(con); }))
    return RequestStatus::lostExchange();
  return status;
}

bool ClientSession::exchange(int32_t command, const BodyWriter& body, const ReplyReader& reply) {
  return readyForRequest() && runExchange(command, body, reply, true, transferLimit_) == Stage::Answered;
}

bool ClientSession::sendOnly(int32_t command, const BodyWriter& body) {
  connection_.reset();
  if (!connected()) return false;
  if (sendRequest(connection_, command, body)) return true;
  lose(true);
  return false;
}

ClientSession::Stage ClientSession::runExchange(int32_t command, const BodyWriter& body, const ReplyReader& reply,
                                               bool reportLoss, std::chrono::milliseconds replyLimit) {
  connection_.reset();
  if (!connected()) return Stage::NotSent;
  if (!sendRequest(connection_, command, body)) {
    lose(reportLoss);
    return Stage::NotSent;
  }
  // The deadline counts from the end of the send, so a slow send does not shorten the wait for the
  // reply.
  connection_.inputDeadline = std::chrono::steady_clock::now() + replyLimit;
  if (!connection_.readMessage()) {
    lose(reportLoss);
    return Stage::Unanswered;
  }
  try {
    if (reply) reply(connection_);
  } catch (const std::exception&) {  // the reply ended early: nothing more on this link can be trusted
    lose(reportLoss);
    return Stage::Unanswered;
  }
  return Stage::Answered;
}

void ClientSession::lose(bool reportLoss) {
  const bool hadSocket = connected();
  disconnect();
  // The handler runs only when there was a socket to drop, so a second failure after the same loss
  // does not call it again.
  if (reportLoss && hadSocket && lossHandler_) lossHandler_();
}

std::optional<std::vector<LookupListRow>> ClientSession::listWhole(std::string_view name) {
  return listCall<std::vector<LookupListRow>>([&](WWWconnection& con) { writeWholeListRequest(con, name); },
                                              readWholeListReply);
}

std::optional<ListPage<BuildingListRow>> ClientSession::listBuildings(const BuildingListRequest& request) {
  return listCall<ListPage<BuildingListRow>>([&](WWWconnection& con) { writeBuildingListRequest(con, request); },
                                             readBuildingListReply);
}

std::optional<ListPage<PropertyListRow>> ClientSession::listProperties(const PropertyListRequest& request) {
  return listCall<ListPage<PropertyListRow>>([&](WWWconnection& con) { writePropertyListRequest(con, request); },
                                             readPropertyListReply);
}

std::optional<ListPage<PropertyListRow>> ClientSession::listChangedProperties(
    const ChangedPropertyListRequest& request) {
  // Changed properties come back as the same property rows, read by the same reader as
  // listProperties.
  return listCall<ListPage<PropertyListRow>>(
      [&](WWWconnection& con) { writeChangedPropertyListRequest(con, request); }, readPropertyListReply);
}

std::optional<ListPage<DealListRow>> ClientSession::listDeals(DealKind kind, const DealListRequest& request) {
  return listCall<ListPage<DealListRow>>([&](WWWconnection& con) { writeDealListRequest(con, kind, request); },
                                         readDealListReply);
}

std::optional<std::vector<PropertyDealRow>> ClientSession::listPropertyDeals(DealKind kind, oid_t property) {
  return listCall<std::vector<PropertyDealRow>>(
      [&](WWWconnection& con) { writePropertyDealsRequest(con, kind, property); }, readPropertyDealsReply);
}

std::optional<MessageListReply> ClientSession::listMessages(const MessageListRequest& request) {
  return listCall<MessageListReply>([&](WWWconnection& con) { writeMessageListRequest(con, request); },
                                    readMessageListReply);
}
