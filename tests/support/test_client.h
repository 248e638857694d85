#pragma once
// The one client of the tests and benchmarks: a connection to a server on
// this machine that builds its requests and reads its replies with the
// shared wire layouts, as the real client does. Raw helpers remain for the
// tests that must send malformed bytes or read the unframed downloads.
//
//   testserver::TestClient client(server.port());
//   ASSERT_EQ(client.login(), server.adminOid());          // the real login
//   auto page = client.exchange(command::list,
//       [](WWWconnection& c) { writeBuildingListRequest(c, {}); }, readBuildingListReply);
//   ASSERT_TRUE(page);                                     // std::nullopt: no reply
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "db/exception.h"
#include "net/tcp_socket.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/login_wire.h"

namespace testserver {

// The first administrator of a new database.
inline constexpr const char* adminId = "ADMIN";
inline constexpr const char* adminPassword = "QARVO";

class TestClient {
 public:
  explicit TestClient(int port) : TestClient("localhost:" + std::to_string(port)) {}
  explicit TestClient(const std::string& address) {
    con.sock = std::make_unique<TcpSocket>();
    if (!con.sock->connect(address)) con.sock.reset();
  }

  // From a local address of its own (127.0.0.2, 127.0.0.3, ...): another
  // machine of the office.
  TestClient(int port, std::string_view from) {
    con.sock = std::make_unique<TcpSocket>();
    if (!con.sock->connectFrom(from, "localhost:" + std::to_string(port))) con.sock.reset();
  }

  bool connected() const { return con.sock != nullptr; }

  // Sends the command with the body written into con's output (none when
  // nothing was written). For commands that do not reply.
  bool send(int32_t command) { return connected() && con.sendCommand(command); }
  // Sends, then reads the framed reply into con's input.
  bool request(int32_t command) { return send(command) && con.readMessage(); }
  // The same with a body of these bytes, as they stand.
  bool request(int32_t command, std::string_view body) {
    con.writeBytes(body.data(), body.size());
    return request(command);
  }

  // One exchange: write(con) builds the request, read(con) reads the reply.
  // Nothing when no reply came or it did not read as the layout says.
  template <class Write, class Read>
  auto exchange(int32_t command, Write write, Read read) -> std::optional<std::invoke_result_t<Read, WWWconnection&>> {
    write(con);
    if (!request(command)) return std::nullopt;
    try {
      return read(con);
    } catch (const dbException&) {
      return std::nullopt;
    }
  }

  // The real login; the reply's status: the employee's oid, -2 refused, -3
  // wrong version (and -2 when no reply came). The whole reply is kept.
  int32_t login(std::string_view id = adminId, std::string_view password = adminPassword, int32_t disk = 0,
                int32_t version = protocolVersion) {
    const LoginRequest sent{.version = version, .disk = disk, .id = std::string(id), .password = std::string(password)};
    lastLogin = exchange(command::login, [&](WWWconnection& c) { writeLoginRequest(c, sent); }, readLoginReply)
                    .value_or(loginRefusal(loginReply::refused));
    return lastLogin.status;
  }
  LoginReply lastLogin;

  // The reply as it came, and whether it has been read to its end.
  std::string replyBody() const { return std::string(con.inputData(), con.messageLength()); }
  bool replyReadWhole() const { return con.readCursor() == con.messageLength(); }

  // Reads exactly count raw bytes (the file downloads are not framed).
  bool readRaw(void* destination, std::size_t count) {
    return connected() && con.sock->readExact(destination, count, std::chrono::seconds(30));
  }
  int32_t readRawInt32() {
    unsigned char bytes[4];
    if (!readRaw(bytes, 4)) return INT32_MIN;
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
  }
  // Sends raw bytes on the socket, framing and all.
  bool sendRaw(const void* bytes, std::size_t count) { return connected() && con.sock->writeAll(bytes, count); }

  // True when the server closed the connection, having sent nothing more.
  bool closedWithoutReply() {
    char byte;
    return connected() && !con.sock->readExact(&byte, 1, std::chrono::seconds(30)) &&
           con.sock->errorCode() != TcpSocket::TimedOut;
  }

  WWWconnection con;
};

}  // namespace testserver
