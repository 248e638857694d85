#include "server/api/tolvar_server_api.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>

#include "db/database.h"
#include "server/api/failed_command_log.h"
#include "shared/protocol/connection.h"

namespace {

using Clock = std::chrono::steady_clock;

// The end of a time limit that starts now; nothing for no limit.
std::optional<Clock::time_point> deadlineAfter(std::chrono::milliseconds limit) {
  if (limit < std::chrono::milliseconds::zero()) return std::nullopt;
  return Clock::now() + limit;
}

std::optional<Clock::time_point> earlier(std::optional<Clock::time_point> a, std::optional<Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

TcpSocket::Duration timeLeftUntil(std::optional<Clock::time_point> deadline) {
  if (!deadline) return TcpSocket::noTimeLimit;
  return std::max(std::chrono::duration_cast<TcpSocket::Duration>(*deadline - Clock::now()), TcpSocket::Duration::zero());
}

void rollbackQuietly(dbDatabase& db) noexcept {
  try {
    db.rollback();
  } catch (...) {
  }
}

}  // namespace

TolvarServerApi::TolvarServerApi(dbDatabase& database, CommandTable handlers)
    : database_(database), handlers_(std::move(handlers)) {}

TolvarServerApi::~TolvarServerApi() { close(); }

bool TolvarServerApi::open(std::string_view address, int listenQueueLength) {
  close();
  address_ = address;
  listener_ = std::make_unique<TcpSocket>();
  if (!listener_->listen(address_, listenQueueLength)) {
    std::fprintf(stderr, "WWWapi::open: create socket failed: %.64s\n", listener_->errorText().c_str());
    listener_.reset();
    return false;
  }
  return true;
}

void TolvarServerApi::close() {
  listener_.reset();
  address_.clear();
}

void TolvarServerApi::cancelAccept() {
  if (listener_) listener_->cancelAccept();
}

bool TolvarServerApi::connect(WWWconnection& slot) {
  slot.reset();
  disconnect(slot);
  if (!listener_) return false;
  auto client = listener_->accept();
  if (!client) {
    if (listener_->errorCode() != TcpSocket::Cancelled) {
      std::fprintf(stderr, "WWWapi::connect: accept failed: %s\n", listener_->errorText().c_str());
    }
    return false;
  }
  client->setWriteTimeLimit(replyTimeLimit);
  std::lock_guard lock(socketMutex_);
  slot.sock = std::move(client);
  return true;
}

void TolvarServerApi::interrupt(WWWconnection& slot) {
  std::lock_guard lock(socketMutex_);
  if (slot.sock) slot.sock->shutdown();
}

void TolvarServerApi::disconnect(WWWconnection& con) {
  std::unique_ptr<TcpSocket> old;
  {
    std::lock_guard lock(socketMutex_);
    old = std::move(con.sock);
  }
}

bool TolvarServerApi::isServedCommand(int32_t command) const {
  return command >= 0 && command < commandCount && !isReservedCommand(command) &&
         handlers_[static_cast<std::size_t>(command)];
}

bool TolvarServerApi::readCommandIndex(WWWconnection& con, int32_t& command,
                                       std::optional<TimePoint> loginDeadline) {
  unsigned char bytes[4];
  const auto limit = timeLeftUntil(earlier(deadlineAfter(commandTimeLimit), loginDeadline));
  if (!con.sock || !con.sock->readExact(bytes, sizeof bytes, limit)) return false;
  command = static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                 uint32_t{bytes[3]} << 24);
  return true;
}

void TolvarServerApi::endSession(WWWconnection& con, bool commit) {
  try {
    if (const auto& logout = handlers_[endOfConnectionCommand]) logout(con);
    if (commit) database_.commit();
  } catch (const std::exception& e) {
    std::cerr << "end of connection failed: " << e.what() << '\n';
  } catch (...) {
  }
  rollbackQuietly(database_);
}

void TolvarServerApi::recordFailure(const WWWconnection& con, int32_t command) {
  if (!con.userData) {
    const auto verdict =
        sessionlessFailures_.admit(con.getPeer() ? con.getPeer() : "", Clock::now(), sessionlessFailuresPerHour);
    if (verdict.report) std::cerr << *verdict.report << '\n';
    if (!verdict.record) return;
  }
  logFailedCommand(database_, command, con);
}

bool TolvarServerApi::serveCommand(WWWconnection& con, int32_t command) {
  try {
    const bool keepServing = handlers_[static_cast<std::size_t>(command)](con);
    if (con.inputFailed()) {
      // The request never arrived whole: nothing it did counts.
      database_.rollback();
      return false;
    }
    database_.commit();
    // The change is stored even when the reply does not arrive.
    if (con.outputUsed() > 0) con.flushOutput();
    return keepServing;
  } catch (...) {
    rollbackQuietly(database_);
    if (!con.inputFailed()) recordFailure(con, command);
    return false;
  }
}

bool TolvarServerApi::serve(WWWconnection& con) {
  con.peer = con.sock ? con.sock->peerAddress() : std::nullopt;
  database_.setWorkTimeLimit(workTimeLimit);
  const std::optional<TimePoint> loginDeadline = deadlineAfter(loginTimeLimit);
  for (;;) {
    con.reset();
    const std::optional<TimePoint> sessionDeadline = con.userData ? std::nullopt : loginDeadline;
    int32_t command = -1;
    if (!readCommandIndex(con, command, sessionDeadline)) {
      // Silence, no login in time, or a closed connection: the session ends normally.
      endSession(con, true);
      break;
    }
    // The whole request arrives within the command time limit, however
    // slowly its bytes come.
    con.inputDeadline = earlier(deadlineAfter(commandTimeLimit), sessionDeadline);
    const bool served = isServedCommand(command) && serveCommand(con, command);
    con.trimBuffers();
    if (!served) {
      endSession(con, false);
      break;
    }
  }
  disconnect(con);
  return true;
}
