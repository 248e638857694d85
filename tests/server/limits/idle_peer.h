#pragma once
// A peer that holds a connection to the server without logging in: silent,
// trickling a login request a byte at a time, or sending a keep-alive now
// and then. A thread does the sending until the server closes the
// connection or the peer is destroyed.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "net/tcp_socket.h"

namespace limitstest {

class IdlePeer {
 public:
  enum Kind { Silent, TricklingRequest, KeepingAlive };

  IdlePeer(int port, Kind kind);
  ~IdlePeer();
  IdlePeer(const IdlePeer&) = delete;
  IdlePeer& operator=(const IdlePeer&) = delete;

  bool connected() const { return socket_ != nullptr; }
  // Stops sending; true when the server had closed the connection without
  // ever answering.
  bool closedByServer();

 private:
  void send(Kind kind);
  // Sleeps a while; false once the peer is to stop.
  bool pause(std::chrono::milliseconds interval);

  std::unique_ptr<TcpSocket> socket_;
  std::atomic<bool> stopping_{false};
  std::thread sender_;
};

}  // namespace limitstest
