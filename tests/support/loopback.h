#pragma once
// Two connections joined by a real loopback TCP connection: what one writes
// and flushes, the other reads as a message.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "net/tcp_socket.h"
#include "shared/protocol/connection.h"

class Loopback {
 public:
  Loopback() {
    TcpSocket listener;
    if (!listener.listen("127.0.0.1:0", 1)) throw std::runtime_error("listen failed");
    sender.sock = std::make_unique<TcpSocket>();
    if (!sender.sock->connect("127.0.0.1:" + std::to_string(listener.localPort())))
      throw std::runtime_error("connect failed");
    receiver.sock = listener.accept();
    if (!receiver.sock) throw std::runtime_error("accept failed");
  }

  // Sends the sender's output as one message and reads it at the receiver.
  void deliver() {
    ASSERT_TRUE(sender.flushOutput());
    ASSERT_TRUE(receiver.readMessage());
  }
  // Sends these bytes, even none, as one message and reads it at the receiver.
  void deliver(std::string_view body) {
    const auto length = static_cast<int32_t>(body.size());
    const unsigned char header[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    sender.sendBytes(header, 4);
    if (length > 0) sender.sendBytes(body.data(), length);
    ASSERT_TRUE(receiver.readMessage());
  }

  WWWconnection sender;
  WWWconnection receiver;
};
