/*
 * Serves requests on slots: serveRequest reads one command index, runs its handler, commits or
 * rolls back, and ends the connection on any failure; serve repeats it for a logged-in session.
 * adopt, release, interrupt and disconnect move a slot's socket under socketMutex_, so interrupt
 * from another thread sees either the old socket or the new one.
 */
#include "server/api/tolvar_server_api.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>

#include "db/database.h"
#include "server/api/deadlines.h"
#include "server/api/failed_command_log.h"
#include "server/api/login_pacing.h"
#include "shared/protocol/connection.h"

namespace {

using Clock = std::chrono::steady_clock;

TcpSocket::Duration timeLeftUntil(std::optional<Clock::time_point> deadline) {
  if (!deadline) return TcpSocket::noTimeLimit;
  // A deadline already passed gives zero rather than a negative wait; no deadline gives
  // noTimeLimit.
  return std::max(std::chrono::duration_cast<TcpSocket::Duration>(*deadline - Clock::now()), TcpSocket::Duration::zero());
}

void rollbackQuietly(dbDatabase& db) noexcept {
  try {
    db.rollback();
  } catch (...) {
  }
}

}  // namespace

TolvarServerApi::TolvarServerApi(dbDatabase& database, CommandTable handlers, LoginPacing* pacing)
    : database_(database), handlers_(std::move(handlers)), loginPacing_(pacing) {}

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

int TolvarServerApi::listenerHandle() const { return listener_ ? listener_->handle() : -1; }

int TolvarServerApi::cancelHandle() const { return listener_ ? listener_->cancelHandle() : -1; }

std::unique_ptr<TcpSocket> TolvarServerApi::acceptWaiting() {
  if (!listener_) return nullptr;
  auto client = listener_->acceptWaiting();
  if (client) {
    client->setWriteTimeLimit(replyTimeLimit);
  } else if (listener_->errorCode() != TcpSocket::NoError) {
    std::fprintf(stderr, "WWWapi::connect: accept failed: %s\n", listener_->errorText().c_str());
  }
  return client;
}

int TolvarServerApi::acceptError() const { return listener_ ? listener_->errorCode() : TcpSocket::NotOpen; }

void TolvarServerApi::adopt(WWWconnection& slot, std::unique_ptr<TcpSocket> socket, std::string peer,
                            std::optional<TimePoint> loginDeadline, bool loginTurnReserved) {
  // The slot may still hold the previous connection's buffers, socket and user; these are cleared
  // before the new peer and deadlines are set.
  slot.reset();
  disconnect(slot);
  slot.userData.reset();
  slot.peer = std::move(peer);
  slot.loginDeadline = loginDeadline;
  slot.loginTurnReserved = loginTurnReserved;
  std::lock_guard lock(socketMutex_);
  slot.sock = std::move(socket);
}

std::unique_ptr<TcpSocket> TolvarServerApi::release(WWWconnection& slot) {
  std::lock_guard lock(socketMutex_);
  return std::move(slot.sock);
}

void TolvarServerApi::interrupt(WWWconnection& slot) {
  std::lock_guard lock(socketMutex_);
  if (slot.sock) slot.sock->shutdown();
}

void TolvarServerApi::disconnect(WWWconnection& con) {
  std::unique_ptr<TcpSocket> old;
  {
    std::lock_guard lock(socketMutex_);
    // The old socket is moved out under the lock and destroyed when old leaves scope, after the
    // lock is released.
    old = std::move(con.sock);
  }
}

bool TolvarServerApi::isServedCommand(int32_t command) const {
  // Served only in range, not 3 or 4, and with a handler in the table; bytes FF FF FF FF read as
  // -1 and fail the first test.
  return command >= 0 && command < commandCount && !isReservedCommand(command) &&
         handlers_[static_cast<std::size_t>(command)];
}

bool TolvarServerApi::readCommandIndex(WWWconnection& con, int32_t& command,
                                       std::optional<TimePoint> loginDeadline) {
  unsigned char bytes[4];
  // The wait is the sooner of now plus commandTimeLimit and the login deadline; a negative
  // commandTimeLimit sets no limit of its own.
  const auto limit = timeLeftUntil(earlier(deadlineAfter(Clock::now(), commandTimeLimit), loginDeadline));
  if (!con.sock || !con.sock->readExact(bytes, sizeof bytes, limit)) return false;
  command = static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                 uint32_t{bytes[3]} << 24);
  return true;
}

void TolvarServerApi::endSession(WWWconnection& con, bool commit) {
  try {
    // The logout handler runs at every end of a connection; it is committed only when the
    // connection ended normally, and the rollback after it undoes whatever was left uncommitted.
    if (const auto& logout = handlers_[endOfConnectionCommand]) logout(con);
    if (commit) database_.commit();
  } catch (const std::exception& e) {
    std::cerr << "end of connection failed: " << e.what() << '\n';
  } catch (...) {
  }
  rollbackQuietly(database_);
}

void TolvarServerApi::recordFailure(const WWWconnection& con, int32_t command) {
  // Bounded per employee once logged in, otherwise per peer address.
  const std::string source = con.userData ? "of employee " + std::to_string(*con.userData)
                                          : "without a login from " + std::string(con.getPeer() ? con.getPeer() : "?");
  const auto verdict = failedCommandBound_.admit(source, Clock::now(), failedCommandsPerHour);
  if (verdict.report) std::cerr << *verdict.report << '\n';
  if (verdict.record) logFailedCommand(database_, command, con);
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
    // A throw after the request failed to arrive whole is not logged as a failed command.
    if (!con.inputFailed()) recordFailure(con, command);
    return false;
  }
}

void TolvarServerApi::giveBackLoginTurn(WWWconnection& con) {
  // Clearing the flag first gives a reservation back at most once.
  if (!con.loginTurnReserved) return;
  con.loginTurnReserved = false;
  if (loginPacing_) loginPacing_->abandoned(con.getPeer() ? con.getPeer() : "");
}

// A reply to a connection without a session must be taken by its login
// deadline, so a peer that asks for a download and reads it slowly holds its
// worker no longer than an idle connection is kept. A login that waited past
// that deadline for a free slot still has a moment for its answer.
std::optional<TolvarServerApi::TimePoint> TolvarServerApi::replyDeadline(const WWWconnection& con) const {
  if (con.userData || !con.loginDeadline) return std::nullopt;
  // A login deadline already passed becomes now plus lateLoginReplyTime; a later one is kept as it
  // is.
  return std::max(*con.loginDeadline, Clock::now() + lateLoginReplyTime);
}

bool TolvarServerApi::serveRequest(WWWconnection& con) {
  database_.setWorkTimeLimit(workTimeLimit);
  con.reset();
  // A logged-in session has no login deadline and waits for its next command up to
  // commandTimeLimit only.
  const std::optional<TimePoint> sessionDeadline = con.userData ? std::nullopt : con.loginDeadline;
  if (con.sock) con.sock->setWriteDeadline(replyDeadline(con));
  int32_t command = -1;
  bool served = false;
  if (!readCommandIndex(con, command, sessionDeadline)) {
    // Silence, no login in time, or a closed connection: the session ends normally.
    endSession(con, true);
  } else {
    // The whole request arrives within the command time limit, however
    // slowly its bytes come.
    con.inputDeadline = earlier(deadlineAfter(Clock::now(), commandTimeLimit), sessionDeadline);
    served = isServedCommand(command) && serveCommand(con, command);
    if (!served) endSession(con, false);
  }
  // Runs on every path: a turn still marked reserved after the request goes back to the pacing.
  giveBackLoginTurn(con);
  con.trimBuffers();
  // A request not served leaves the slot without a socket, so the queue manager returns no socket
  // to the lobby.
  if (!served) disconnect(con);
  return served;
}

bool TolvarServerApi::serve(WWWconnection& con) {
  // Loops until a request is not served, by which time the connection has been disconnected; the
  // result is true either way.
  while (serveRequest(con)) {
  }
  return true;
}
