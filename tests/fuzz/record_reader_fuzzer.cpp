// Feeds arbitrary bytes, as a peer would send them, to readMessage and then to
// every record reader. Any crash, sanitizer finding or exception other than
// dbException is a fault: a reader must refuse a bad message, never read past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "db/exception.h"
#include "net/tcp_socket.h"
#include "shared/protocol/connection.h"
#include "shared/wire/record_wire.h"

namespace {

template <class R> void tryRead(void (*read)(R&, WWWconnection&), WWWconnection& con) {
  R record{};
  try {
    read(record, con);
  } catch (const dbException&) {
    // A refused message: what the server logs and the client reports.
  }
}

// Each reader from the start of the message.
void readEveryRecord(WWWconnection& con) {
  const auto fromStart = [&con](auto read) {
    con.reset();
    tryRead(read, con);
  };
  fromStart(readEmployee);
  fromStart(readEmpMsg);
  fromStart(readBuilding);
  fromStart(readCategory);
  fromStart(readType);
  fromStart(readDirection);
  fromStart(readDetail);
  fromStart(readDistrict);
  fromStart(readContact);
  fromStart(readEvent);
  fromStart(readProperty);
  fromStart(readHistory);
  fromStart(readRent);
}

// Records one after another, as a property with its contacts and events
// arrives, until the message refuses one.
void readRecordSequence(WWWconnection& con) {
  con.reset();
  try {
    Property property;
    readProperty(property, con);
    for (;;) {
      Contact contact;
      readContact(contact, con);
      Event event;
      readEvent(event, con);
    }
  } catch (const dbException&) {
  }
}

TcpSocket& listener() {
  static const std::unique_ptr<TcpSocket> socket = [] {
    auto s = std::make_unique<TcpSocket>();
    if (!s->listen("127.0.0.1:0", 4)) std::abort();
    return s;
  }();
  return *socket;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto peer = std::make_unique<TcpSocket>();
  if (!peer->connect("127.0.0.1:" + std::to_string(listener().localPort()))) std::abort();
  WWWconnection con;
  con.sock = listener().accept();
  if (!con.sock) std::abort();

  // The peer writes everything and hangs up; a body above one piece waits for
  // acknowledgements, so it writes on its own thread.
  std::thread writer([&peer, data, size] {
    peer->writeAll(data, size);
    peer->shutdown();
  });
  for (int messages = 0; messages < 8 && con.readMessage(); ++messages) {
    readEveryRecord(con);
    readRecordSequence(con);
  }
  // After a failed read the input reads as the disconnected reply.
  readEveryRecord(con);
  con.sock->close();
  writer.join();
  return 0;
}
