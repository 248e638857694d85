#include "client/session/client_session.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <thread>

#include "net/tcp_socket.h"

ClientSession::ClientSession() : sleep_([](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

void ClientSession::setConnectPolicy(ConnectPolicy policy, Sleep sleep) {
  policy_ = policy;
  if (sleep) sleep_ = std::move(sleep);
}

void ClientSession::setTransferLimit(std::chrono::milliseconds limit) {
  transferLimit_ = limit;
  if (connection_.sock) connection_.sock->setWriteTimeLimit(limit);
}

// Only a refused connection is worth another attempt: any other error (no
// such host, no route) would fail the same way again.
bool ClientSession::connect() {
  disconnect();
  for (int attempt = 1;; ++attempt) {
    auto socket = std::make_unique<TcpSocket>();
    if (socket->connect(serverAddress)) {
      socket->setWriteTimeLimit(transferLimit_);
      connection_.sock = std::move(socket);
      return true;
    }
    if (socket->errorCode() != ECONNREFUSED || attempt >= policy_.attempts) return false;
    sleep_(policy_.pause);
  }
}

// The login reply is a session only for an employee's oid, which is above 0;
// every other status refuses. A reply that cannot be read, or ends inside the
// employee record, refuses too; the heading after the record may be missing.
LoginReply ClientSession::login() {
  LoginReply result;
  int32_t status = RequestStatus::refused;
  const Stage reached = runExchange(
      clientCommand::login,
      [&](WWWconnection& con) {
        con.writeInt32(clientProtocolVersion);
        con.writeInt32(loginHdsn);
        con.writeString(std::string_view(loginId));
        con.writeString(std::string_view(loginPassword));
      },
      [&](WWWconnection& con) {
        status = con.readInt32();
        if (status <= 0) return;
        readEmployee(result.employee, con);
        result.employee.oid = status;
        if (con.readCursor() < con.messageLength()) result.heading = con.readString();
      },
      false);
  if (reached == Stage::Answered && status > 0) {
    result.outcome = LoginReply::Accepted;
    return result;
  }
  result = LoginReply{};
  if (reached == Stage::NotSent) result.outcome = LoginReply::NotSent;
  else if (reached == Stage::Answered && status == RequestStatus::conflict) result.outcome = LoginReply::WrongVersion;
  else result.outcome = LoginReply::Refused;
  disconnect();
  return result;
}

void ClientSession::adoptLogin(const LoginReply& reply) {
  currentEmployee = reply.employee;
  printHeading = reply.heading;
}

RequestStatus ClientSession::fetchCurrentEmployee() {
  const int32_t oid = currentEmployee.oid;
  const RequestStatus status = get(oid, currentEmployee);
  currentEmployee.oid = oid;
  if (status.isDone()) employeeName = currentEmployee.name;
  return status;
}

void ClientSession::logout() {
  if (!connected()) return;
  connection_.reset();
  connection_.sendCommand(clientCommand::logout);
  disconnect();
}

void ClientSession::disconnect() {
  connection_.reset();
  connection_.sock.reset();
}

bool ClientSession::keepAlive(const std::string& text) {
  return sendOnly(clientCommand::keepAlive, [&](WWWconnection& con) { con.writeString(std::string_view(text)); });
}

std::optional<int32_t> ClientSession::checkMessages() {
  int32_t count = 0;
  const bool answered = exchange(
      clientCommand::get,
      [&](WWWconnection& con) {
        con.writeString("EmpMsgCheck");
        con.writeInt32(currentEmployee.oid);
      },
      [&](WWWconnection& con) { count = con.readInt32(); });
  if (!answered) return std::nullopt;
  return count;
}

bool ClientSession::addIdle(int32_t milliseconds) {
  idleTime += milliseconds;
  return idleTime > idleLimit;
}

RequestStatus ClientSession::remove(const char* table, int32_t oid, const BodyWriter& rest) {
  return request(clientCommand::remove, [&](WWWconnection& con) {
    con.writeString(table);
    con.writeInt32(oid);
    if (rest) rest(con);
  });
}

RequestStatus ClientSession::request(int32_t command, const BodyWriter& body) {
  RequestStatus status;
  if (!exchange(command, body, [&](WWWconnection& con) { status.code = con.readInt32(); }))
    return RequestStatus::lostExchange();
  return status;
}

bool ClientSession::exchange(int32_t command, const BodyWriter& body, const ReplyReader& reply) {
  return runExchange(command, body, reply, true) == Stage::Answered;
}

bool ClientSession::sendOnly(int32_t command, const BodyWriter& body) {
  connection_.reset();
  if (!connected()) return false;
  if (body) body(connection_);
  if (connection_.sendCommand(command)) return true;
  lose(true);
  return false;
}

ClientSession::Stage ClientSession::runExchange(int32_t command, const BodyWriter& body, const ReplyReader& reply,
                                               bool reportLoss) {
  connection_.reset();
  if (!connected()) return Stage::NotSent;
  if (body) body(connection_);
  if (!connection_.sendCommand(command)) {
    lose(reportLoss);
    return Stage::NotSent;
  }
  connection_.inputDeadline = std::chrono::steady_clock::now() + transferLimit_;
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
  if (reportLoss && hadSocket && lossHandler_) lossHandler_();
}
