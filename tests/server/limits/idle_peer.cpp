/*
 * IdlePeer connects to the server on localhost and, unless Silent, starts a thread that trickles a
 * login body or repeats keep-alives. The thread shares stopping_ with closedByServer and the
 * destructor; pause polls it every 10 ms, so setting it and then joining ends the thread promptly.
 */
#include "idle_peer.h"

#include <cstdint>
#include <string>

#include "shared/protocol/protocol.h"

namespace limitstest {

using namespace std::chrono_literals;

namespace {

// Low byte first: 1000, hex 3E8, becomes E8 03 00 00.
void storeInt32(char* to, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) to[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

// On a failed connect socket_ is reset, so connected() is false, no thread starts and
// closedByServer returns false.
IdlePeer::IdlePeer(int port, Kind kind) : socket_(std::make_unique<TcpSocket>()) {
  if (!socket_->connect("localhost:" + std::to_string(port))) {
    socket_.reset();
    return;
  }
  if (kind != Silent) sender_ = std::thread([this, kind] { send(kind); });
}

IdlePeer::~IdlePeer() {
  stopping_ = true;
  if (sender_.joinable()) sender_.join();
}

bool IdlePeer::pause(std::chrono::milliseconds interval) {
  for (auto slept = 0ms; slept < interval; slept += 10ms) {
    if (stopping_) return false;
    std::this_thread::sleep_for(10ms);
  }
  return !stopping_;
}

void IdlePeer::send(Kind kind) {
  if (kind == TricklingRequest) {
    // A login whose body of 1000 bytes comes at ten bytes a second.
    char header[8];
    storeInt32(header, command::login);
    storeInt32(header + 4, 1000);
    if (!socket_->writeAll(header, sizeof header)) return;
    const char byte = 'x';
    while (pause(100ms) && socket_->writeAll(&byte, 1)) {
    }
    return;
  }
  // Complete keep-alives, each of which used to start the command time limit again.
  char keepAlive[10];
  storeInt32(keepAlive, command::keepAlive);
  storeInt32(keepAlive + 4, 2);
  keepAlive[8] = 'x';
  keepAlive[9] = '\0';
  while (socket_->writeAll(keepAlive, sizeof keepAlive) && pause(200ms)) {
  }
}

bool IdlePeer::closedByServer() {
  stopping_ = true;
  if (sender_.joinable()) sender_.join();
  if (!socket_) return false;
  char byte;
  // A byte received means the server answered, and a timeout means the connection is still open;
  // any other failed read counts as closed.
  return !socket_->readExact(&byte, 1, 30s) && socket_->errorCode() != TcpSocket::TimedOut;
}

}  // namespace limitstest
