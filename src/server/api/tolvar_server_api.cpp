#include "server/api/tolvar_server_api.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "db/database.h"
#include "server/api/failed_command_log.h"
#include "shared/protocol/connection.h"

namespace {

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

bool TolvarServerApi::readCommandIndex(WWWconnection& con, int32_t& command) {
  unsigned char bytes[4];
  if (!con.sock || !con.sock->readExact(bytes, sizeof bytes, commandTimeLimit)) return false;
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
    if (!con.inputFailed()) logFailedCommand(database_, command, con);
    return false;
  }
}

bool TolvarServerApi::serve(WWWconnection& con) {
  con.peer = con.sock ? con.sock->peerAddress() : std::nullopt;
  for (;;) {
    con.reset();
    int32_t command = -1;
    if (!readCommandIndex(con, command)) {
      // Silence or a closed connection: the session ends normally.
      endSession(con, true);
      break;
    }
    if (!isServedCommand(command) || !serveCommand(con, command)) {
      endSession(con, false);
      break;
    }
  }
  disconnect(con);
  return true;
}
