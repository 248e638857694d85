// The serve loop: one command, one transaction, one reply; failures logged.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "db/cursor.h"
#include "serve_fixture.h"
#include "shared/format/concat.h"
#include "support/record_seed.h"
#include "shared/records/records.h"

namespace servetest {
namespace {

using namespace std::chrono_literals;

std::string text(const char* s) { return std::string(s, std::strlen(s) + 1); }

TEST_F(ServeLoop, AnswersCommandsOnOneConnectionUntilTheClientLeaves) {
  startServer(1);
  Client client(port());
  ASSERT_TRUE(client.request(Echo, "hello"));
  EXPECT_EQ(client.replyBody(), "hello");
  // A command that replies nothing sends nothing; the connection stays.
  client.con.writeString("ping");
  ASSERT_TRUE(client.con.sendCommand(KeepAlive));
  ASSERT_TRUE(client.request(ReplyPeer));
  EXPECT_STREQ(client.con.readString(), "127.0.0.1");
  ASSERT_TRUE(client.request(InsertDistrict, text("north")));
  EXPECT_EQ(client.con.readInt32(), 0);
  EXPECT_EQ(countRows(District::dbDescriptor()), 1);  // committed before the reply

  client.con.sock->close();
  waitForSessionEnds(1);
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 0);
}

TEST_F(ServeLoop, AHandlerEndingTheSessionStillGetsItsReplySent) {
  startServer(1);
  Client client(port());
  ASSERT_TRUE(client.request(ReplyThenEnd));
  EXPECT_EQ(client.con.readInt32(), 0);
  EXPECT_TRUE(client.closedWithoutReply());
  waitForSessionEnds(1);
}

TEST_F(ServeLoop, CommandsOutOfTheTableCloseTheConnectionWithoutReplyOrLog) {
  startServer(1);
  for (int32_t command : {12, -1, 3, 4, 1 << 30}) {
    Client client(port());
    ASSERT_TRUE(client.con.sendCommand(command));
    EXPECT_TRUE(client.closedWithoutReply()) << command;
  }
  waitForSessionEnds(5);
  EXPECT_EQ(reservedRuns, 0);
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 0);
}

struct FailureCase {
  int32_t command;
  std::string earlierBody;  // a body read by an earlier command on the same connection
  std::string body;
  std::string consumed;     // errBuf
  std::string errMsg;
  int32_t bodyLength;
};

// A row keeps at most a bounded prefix of what the command consumed, and the
// body's whole length: a bad request of megabytes leaves a small row.
TEST_F(ServeLoop, AFailedCommandLeavesOneLogRowAndNothingElse) {
  startServer(1);
  const std::string hugeName(8u << 20, 'n');
  const FailureCase cases[] = {
      {InsertThenThrow, "", text("Building") + text("more"), text("Building"), "Building", 14},
      {ReadPastEnd, "", "\x05\x06\x07\x08", "\x05\x06\x07\x08", "", 4},  // no NUL: no errMsg
      {ThrowAtOnce, text("Earlier"), "", "", "", 0},
      // After a first request: without a session, so long a body is refused before it is read.
      {InsertThenThrow, text("Earlier"), text(hugeName.c_str()), hugeName.substr(0, 4096), hugeName.substr(0, 256),
       static_cast<int32_t>(hugeName.size() + 1)},
  };
  int sessions = 0;
  for (const auto& c : cases) {
    Client client(port());
    if (!c.earlierBody.empty()) {
      ASSERT_TRUE(client.request(Echo, c.earlierBody));
    }
    client.con.writeBytes(c.body.data(), c.body.size());
    ASSERT_TRUE(client.con.sendCommand(c.command));
    EXPECT_TRUE(client.closedWithoutReply());
    waitForSessionEnds(++sessions);

    auto rows = recordseed::RecordSeed(db).all<TolvarException>();
    ASSERT_EQ(rows.size(), 1u) << c.command;
    EXPECT_EQ(rows[0].command, c.command);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows[0].errBuf.get()), rows[0].errBuf.length()),
              c.consumed);
    EXPECT_EQ(rows[0].errMsg, c.errMsg);
    EXPECT_EQ(rows[0].bodyLength, c.bodyLength);
    EXPECT_GT(rows[0].transDate.stamp, 0);
    EXPECT_EQ(countRows(District::dbDescriptor()), 0);  // the insert was rolled back

    db.beginTransaction(dbExclusiveLock);
    {
      dbCursor<TolvarException> cursor(dbCursorForUpdate, &db);
      cursor.select();
      cursor.removeAllSelected();
    }
    db.commit();
  }
}

TEST_F(ServeLoop, ASilentClientIsDroppedAfterTheCommandTimeLimit) {
  // Long enough for the first request to come in time on a loaded machine.
  startServer(1, 2s);
  Client client(port());
  ASSERT_TRUE(client.request(Echo, "x"));
  EXPECT_TRUE(client.closedWithoutReply());
  waitForSessionEnds(1);
}

// However slowly its bytes come, a request arrives whole within the command
// time limit or the connection is closed: a limit per read let a peer that
// sends a byte now and then hold its slot for good.
TEST_F(ServeLoop, ARequestArrivesWholeWithinTheCommandTimeLimit) {
  startServer(1, 1s);
  Client client(port());
  ASSERT_TRUE(client.request(Echo, "session"));
  // Echo, then a body length of 100,000 bytes (0x186a0), little-endian.
  const unsigned char header[8] = {Echo, 0, 0, 0, 0xa0, 0x86, 0x01, 0x00};
  ASSERT_TRUE(client.sendRaw(header, sizeof header));
  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() - start < 30s) {
    char byte = 'x';
    client.sendRaw(&byte, 1);
    closed = !client.con.sock->readExact(&byte, 1, 20ms) && client.con.sock->errorCode() != TcpSocket::TimedOut;
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 11s);
  waitForSessionEnds(1);
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 0);  // not a failed command: it never arrived
}

// Buffers keep a capacity that ordinary messages need, so they are not
// allocated again and again; above it they give the memory back once the
// message has been served.
TEST_F(ServeLoop, AConnectionGivesBackTheMemoryOfALargeMessage) {
  startServer(1);
  Client client(port());
  auto capacities = [&] {
    EXPECT_TRUE(client.request(ReplyPeer));
    client.con.readString();
    const int32_t input = client.con.readInt32();
    return std::pair{input, client.con.readInt32()};
  };
  const auto atStart = capacities();
  EXPECT_EQ(atStart, std::pair(4096, 4096));
  for (std::size_t size : {std::size_t{200} << 10, std::size_t{60} << 20}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(client.request(Echo, std::string(size, 'x')));
    EXPECT_EQ(client.con.messageLength(), size);
    const auto after = capacities();
    if (size <= WWWconnection::keptBufferSize) {
      EXPECT_GE(after.first, static_cast<int32_t>(size));
      EXPECT_GE(after.second, static_cast<int32_t>(size));
    } else {
      EXPECT_EQ(after, atStart);
    }
  }
}

TEST_F(ServeLoop, EightClientsWritingAtOnceNeverFail) {
  constexpr int clients = 8, commandsEach = 25;
  startServer(clients);
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      Client client(port());
      for (int n = 0; n < commandsEach; ++n) {
        std::string name = concat({"d", std::to_string(i), "-", std::to_string(n)});
        if (client.request(InsertDistrict, text(name.c_str())) && client.con.readInt32() == 0) ++answered;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered, clients * commandsEach);
  EXPECT_EQ(countRows(District::dbDescriptor()), clients * commandsEach);
  EXPECT_EQ(countRows(TolvarException::dbDescriptor()), 0);
}

}  // namespace
}  // namespace servetest
