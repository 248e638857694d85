// The worker pool: slots, waiting clients, broken peers and shut-down.
#include <string>

#include "serve_fixture.h"
#include "shared/records/records.h"

namespace servetest {
namespace {

using namespace std::chrono_literals;

TEST_F(ServeLoop, AClientBeyondTheSlotsWaitsUntilASlotIsFree) {
  startServer(2);
  Client first(port()), second(port());
  ASSERT_TRUE(first.request(Echo, "1"));
  ASSERT_TRUE(second.request(Echo, "2"));

  Client third(port());
  ASSERT_TRUE(third.connected());  // the listening queue took it
  third.con.writeBytes("3", 1);
  ASSERT_TRUE(third.con.sendCommand(Echo));
  char byte;
  EXPECT_FALSE(third.con.sock->readExact(&byte, 1, 100ms));
  EXPECT_EQ(third.con.sock->errorCode(), TcpSocket::TimedOut);

  first.con.sock->close();
  ASSERT_TRUE(third.con.readMessage());
  EXPECT_EQ(third.replyBody(), "3");
  ASSERT_TRUE(second.request(Echo, "still served"));
}

// One slot: the next client is served only once the worker gives up on the
// peer that asked for a raw download and never reads it.
TEST_F(ServeLoop, APeerThatStopsReadingARawReplyIsDroppedAfterTheReplyTimeLimit) {
  replyTimeLimit = 200ms;
  startServer(1);
  Client silent(port());
  const int32_t command = RawFlood;
  ASSERT_TRUE(silent.sendRaw(&command, 4));

  Client next(port());
  ASSERT_TRUE(next.request(Echo, "served"));
  EXPECT_EQ(next.replyBody(), "served");
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 1);  // the broken download is logged
}

enum class Breakage { HugeLength, NegativeLength, TruncatedBody, CloseMidPiece };

std::string breakageName(const ::testing::TestParamInfo<Breakage>& info) {
  switch (info.param) {
    case Breakage::HugeLength: return "HugeLength";
    case Breakage::NegativeLength: return "NegativeLength";
    case Breakage::TruncatedBody: return "TruncatedBody";
    case Breakage::CloseMidPiece: return "CloseMidPiece";
  }
  return "Unknown";
}

class BrokenPeer : public ServeLoop, public ::testing::WithParamInterface<Breakage> {};

// One slot, so the next client is served by the very worker that met the
// breakage. The peer has a session first: without one its requests are
// gathered by the accepting side (tests/server/limits/flooded_door_test.cpp).
TEST_P(BrokenPeer, EndsItsConnectionAndTheWorkerServesTheNextClient) {
  startServer(1);
  {
    Client peer(port());
    ASSERT_TRUE(peer.request(Echo, "session"));
    const int32_t command = Echo;
    ASSERT_TRUE(peer.sendRaw(&command, 4));
    int32_t length = 0;
    switch (GetParam()) {
      case Breakage::HugeLength:
        length = static_cast<int32_t>(WWWconnection::maxMessageLength + 1);
        peer.sendRaw(&length, 4);
        break;
      case Breakage::NegativeLength:
        length = -1;
        peer.sendRaw(&length, 4);
        break;
      case Breakage::TruncatedBody:
        length = 100;
        peer.sendRaw(&length, 4);
        peer.sendRaw("short", 5);
        peer.con.sock->shutdown();
        break;
      case Breakage::CloseMidPiece: {
        length = 200000;
        peer.sendRaw(&length, 4);
        std::string piece(WWWconnection::pieceSize, 'p');
        peer.sendRaw(piece.data(), piece.size());
        char ack = 0;
        ASSERT_TRUE(peer.con.sock->readExact(&ack, 1, 30s));
        EXPECT_EQ(ack, 1);
        peer.sendRaw("part", 4);
        break;
      }
    }
    if (GetParam() != Breakage::TruncatedBody && GetParam() != Breakage::CloseMidPiece) {
      EXPECT_TRUE(peer.closedWithoutReply());
    }
  }
  waitForSessionEnds(1);

  Client next(port());
  ASSERT_TRUE(next.request(Echo, "after"));
  EXPECT_EQ(next.replyBody(), "after");
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, BrokenPeer,
                         ::testing::Values(Breakage::HugeLength, Breakage::NegativeLength,
                                           Breakage::TruncatedBody, Breakage::CloseMidPiece),
                         breakageName);

TEST_F(ServeLoop, StopEndsConnectionsJoinsWorkersAndLetsTheDatabaseClose) {
  startServer(3);
  Client idle(port()), busy(port());
  ASSERT_TRUE(idle.request(Echo, "a"));
  // A worker already serves busy (its first request was answered), so the
  // header below leaves it inside a body read, however loaded the machine.
  ASSERT_TRUE(busy.request(Echo, "b"));
  const int32_t header[2] = {Echo, 10};
  ASSERT_TRUE(busy.sendRaw(header, sizeof header));
  Client queued(port());
  const int listened = port();

  serverThread->stop();
  EXPECT_TRUE(idle.closedWithoutReply());
  EXPECT_TRUE(busy.closedWithoutReply());
  EXPECT_GE(sessionEnds(), 2);
  EXPECT_TRUE(queued.closedWithoutReply());
  EXPECT_FALSE(Client(listened).connected());  // the listener is closed
  db.close();
  EXPECT_FALSE(db.isOpen());
}

TEST_F(ServeLoop, ABusyPortRefusesToStart) {
  startServer(1);
  TolvarServerApi second(db, CommandTable{});
  ServerThread secondThread(second, db, 1);
  EXPECT_FALSE(secondThread.start("localhost:" + std::to_string(port())));
}

}  // namespace
}  // namespace servetest
