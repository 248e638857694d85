#pragma once
// Many connections from one local address (another machine of the office,
// played on 127.0.0.2, ...) that never log in: idle ones, or ones that send
// a wrong password again as soon as each refusal comes. Whatever the server
// closes is opened again at once. One thread polls them all. For tests and
// benchmarks (no test framework here).
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/tcp_socket.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/login_wire.h"

namespace testserver {

class PeerFlood {
 public:
  enum Kind { Idle, WrongPasswords };

  PeerFlood(int port, std::string from, int connections, Kind kind)
      : address_("localhost:" + std::to_string(port)), from_(std::move(from)), kind_(kind) {
    loginRequest_ = framedLogin();
    peers_.resize(static_cast<std::size_t>(connections));
    for (auto& peer : peers_) open(peer);
    thread_ = std::thread([this] { run(); });
  }
  ~PeerFlood() {
    stopping_ = true;
    thread_.join();
  }
  PeerFlood(const PeerFlood&) = delete;
  PeerFlood& operator=(const PeerFlood&) = delete;

  // Connections the server closed and the flood opened again.
  int reopened() const { return reopened_; }
  // Refusals answered to the wrong passwords.
  int refusals() const { return refusals_; }

 private:
  struct Peer {
    std::unique_ptr<TcpSocket> socket;
    std::string reply;  // bytes of the reply so far
  };

  static std::string framedLogin() {
    WWWconnection scratch;
    writeLoginRequest(scratch, {.id = "ADMIN", .password = "guess"});
    std::string bytes(8, '\0');
    const auto put = [&](std::size_t at, uint32_t value) {
      for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    put(0, static_cast<uint32_t>(command::login));
    put(4, scratch.outputUsed());
    return bytes + std::string(scratch.outputData(), scratch.outputUsed());
  }

  void open(Peer& peer) {
    peer.reply.clear();
    peer.socket = std::make_unique<TcpSocket>();
    if (!peer.socket->connectFrom(from_, address_, std::chrono::seconds(5))) {
      peer.socket.reset();
      return;
    }
    if (kind_ == WrongPasswords) peer.socket->writeAll(loginRequest_.data(), loginRequest_.size());
  }

  void run() {
    std::vector<pollfd> waits(peers_.size());
    while (!stopping_) {
      for (std::size_t i = 0; i < peers_.size(); ++i) {
        if (!peers_[i].socket) open(peers_[i]);
        waits[i] = {peers_[i].socket ? peers_[i].socket->handle() : -1, POLLIN | POLLRDHUP, 0};
      }
      if (::poll(waits.data(), waits.size(), 20) <= 0) continue;
      for (std::size_t i = 0; i < peers_.size(); ++i) {
        if (waits[i].revents != 0) answer(peers_[i]);
      }
    }
  }

  void answer(Peer& peer) {
    char buffer[256];
    const long got = peer.socket->readAvailable(buffer, sizeof buffer);
    if (got < 0) {
      ++reopened_;
      open(peer);
      return;
    }
    peer.reply.append(buffer, static_cast<std::size_t>(got));
    // A refusal is the length 4 and the status -2.
    if (peer.reply.size() < 8) return;
    ++refusals_;
    peer.reply.clear();
    peer.socket->writeAll(loginRequest_.data(), loginRequest_.size());
  }

  std::string address_;
  std::string from_;
  Kind kind_;
  std::string loginRequest_;
  std::vector<Peer> peers_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> reopened_{0};
  std::atomic<int> refusals_{0};
  std::thread thread_;
};

}  // namespace testserver
