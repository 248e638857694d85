// Framing over a real loopback connection: one WWWconnection against a raw
// socket that plays the other end byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>

#include "db/exception.h"
#include "shared/protocol/connection.h"

namespace {

using namespace std::chrono_literals;

// Bodies longer than this are sent in pieces, and each piece waits for a one-byte acknowledgement
// of 1 from the receiver.
constexpr std::size_t piece = WWWconnection::pieceSize;

// Each test gets a connected pair: con's socket connects to a loopback listener, and raw is the
// accepted end that the test drives by hand.
class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port, which localPort reports back.
    ASSERT_TRUE(listener.listen("localhost:0", 5));
    con.sock = std::make_unique<TcpSocket>();
    ASSERT_TRUE(con.sock->connect("localhost:" + std::to_string(listener.localPort())));
    raw = listener.accept();
    ASSERT_NE(raw, nullptr);
  }

  // Everything the raw end receives until the connection's side closes.
  std::string drainRaw() {
    // Shutting down con's side ends the raw reads at end of stream, so the loop collects every
    // byte sent; the five-second timeout bounds each read.
    con.sock->shutdown();
    std::string all;
    char byte;
    while (raw->readExact(&byte, 1, 5s)) all += byte;
    return all;
  }

  void rawSendInt32(int32_t value) { ASSERT_TRUE(raw->writeAll(&value, 4)); }

  TcpSocket listener;
  WWWconnection con;
  std::unique_ptr<TcpSocket> raw;
};

// Byte i is i*7 + i/251 cut to a char. The i/251 term shifts the sequence so it does not repeat
// every 256 bytes, and a dropped, doubled or shifted piece then breaks the comparison.
std::string pattern(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 + i / 251);
  return body;
}

std::string int32Bytes(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// The first command has nothing queued, so only the index 10 goes out. The second sends 5, then
// the length 9 (eight letters plus NUL), then the body.
TEST_F(Framing, ARequestIsTheIndexThenTheBodyOnlyWhenThereIsOne) {
  ASSERT_TRUE(con.sendCommand(10));
  con.writeString("Employee");
  ASSERT_TRUE(con.sendCommand(5));
  ASSERT_TRUE(con.flushOutput());  // an empty output sends nothing
  EXPECT_EQ(drainRaw(), int32Bytes(10) + int32Bytes(5) + int32Bytes(9) + std::string("Employee\0", 9));
}

struct PiecewiseCase {
  std::size_t size;
  int acknowledgements;
};

class Piecewise : public Framing, public ::testing::WithParamInterface<PiecewiseCase> {};

// The flush runs on another thread because, above one piece, it blocks until raw acknowledges.
// After each piece, the 20 ms read checks that no byte of the next piece arrives before the
// acknowledgement is sent.
TEST_P(Piecewise, ConnectionSendsInPiecesAndWaitsForEachAcknowledgement) {
  const auto [size, expectedAcks] = GetParam();
  const std::string body = pattern(size);
  con.writeBytes(body.data(), body.size());
  auto flushed = std::async(std::launch::async, [&] { return con.flushOutput(); });

  int32_t length = 0;
  ASSERT_TRUE(raw->readExact(&length, 4, 5s));
  ASSERT_EQ(static_cast<std::size_t>(length), size);
  std::string received(size, '\0');
  int acks = 0;
  if (size <= piece) {
    ASSERT_TRUE(raw->readExact(received.data(), size, 5s));
  } else {
    for (std::size_t at = 0; at < size; at += piece) {
      const std::size_t count = std::min(piece, size - at);
      ASSERT_TRUE(raw->readExact(received.data() + at, count, 5s));
      // The sender waits for the acknowledgement before the next piece.
      char early;
      EXPECT_FALSE(raw->readExact(&early, 1, 20ms));
      ASSERT_TRUE(raw->writeAll("\x01", 1));
      ++acks;
    }
  }
  EXPECT_TRUE(flushed.get());
  EXPECT_EQ(received, body);
  EXPECT_EQ(acks, expectedAcks);
  EXPECT_EQ(con.outputUsed(), 0u);
}

// Here raw is the sender: its thread returns the number of acknowledgements, or -1 on a failed
// write, a missing acknowledgement or an acknowledgement byte other than 1.
TEST_P(Piecewise, ConnectionReceivesInPiecesAndAcknowledgesEachWithOne) {
  const auto [size, expectedAcks] = GetParam();
  const std::string body = pattern(size);
  auto sent = std::async(std::launch::async, [&] {
    int acks = 0;
    auto length = static_cast<int32_t>(size);
    if (!raw->writeAll(&length, 4)) return -1;
    if (size <= piece) return raw->writeAll(body.data(), size) ? 0 : -1;
    for (std::size_t at = 0; at < size; at += piece) {
      char ack = 0;
      if (!raw->writeAll(body.data() + at, std::min(piece, size - at)) || !raw->readExact(&ack, 1, 5s) ||
          ack != 1) {
        return -1;
      }
      ++acks;
    }
    return acks;
  });
  ASSERT_TRUE(con.readMessage());
  EXPECT_EQ(sent.get(), expectedAcks);
  ASSERT_EQ(con.messageLength(), size);
  EXPECT_EQ(std::memcmp(con.inputData(), body.data(), size), 0);
  EXPECT_EQ(con.readCursor(), 0u);
}

// These rows hold only when piece is 65536. Then 100 and 65536 bytes need no acknowledgement,
// 65537 bytes go as 65536 + 1 with two acknowledgements, and 131073 bytes need three.
INSTANTIATE_TEST_SUITE_P(BodySizes, Piecewise,
                         ::testing::Values(PiecewiseCase{100, 0}, PiecewiseCase{65536, 0},
                                           PiecewiseCase{65537, 2}, PiecewiseCase{131073, 3}),
                         [](const auto& info) { return std::to_string(info.param.size) + "Bytes"; });

// server takes over the raw socket, so the values pass through the real framing on both sides. The
// command index is read with the static readExact before readMessage reads the length and body.
// Ending with the cursor at messageLength shows nothing extra was written.
TEST_F(Framing, TypedValuesRoundTripBetweenTwoConnections) {
  WWWconnection server;
  server.sock = std::move(raw);
  con.writeInt32(-123456);
  con.writeInt16(-2);
  con.writeInt8(-5);
  con.writeUInt8(250);
  con.writeFloat(-0.25f);
  con.writeString("");
  con.writeString(std::string("Building"));
  ASSERT_TRUE(con.sendCommand(7));

  int32_t command = 0;
  ASSERT_TRUE(WWWconnection::readExact(*server.sock, &command, 4));
  EXPECT_EQ(command, 7);
  ASSERT_TRUE(server.readMessage());
  EXPECT_EQ(server.readInt32(), -123456);
  EXPECT_EQ(server.readInt16(), -2);
  EXPECT_EQ(server.readInt8(), -5);
  EXPECT_EQ(server.readUInt8(), 250);
  EXPECT_EQ(server.readFloat(), -0.25f);
  EXPECT_STREQ(server.readString(), "");
  EXPECT_STREQ(server.readString(), "Building");
  EXPECT_EQ(server.readCursor(), server.messageLength());
}

// The message is 7 bytes: the int32 7 and "ab\0". Each further read throws dbException with code 0
// and leaves the cursor at 7, while a zero-byte readBytes returns 0.
TEST_F(Framing, ReadsPastTheMessageEndRaiseAndLeaveTheCursor) {
  rawSendInt32(7);
  ASSERT_TRUE(raw->writeAll("\x07\0\0\0ab\0", 7));
  ASSERT_TRUE(con.readMessage());
  EXPECT_EQ(con.readInt32(), 7);
  EXPECT_STREQ(con.readString(), "ab");
  char byte;
  for (auto read : {+[](WWWconnection& c) { c.readInt8(); }, +[](WWWconnection& c) { c.readString(); },
                    +[](WWWconnection& c) { c.readInt32(); }}) {
    try {
      read(con);
      ADD_FAILURE() << "no exception";
    } catch (const dbException& e) {
      EXPECT_EQ(e.getErrCode(), 0);
    }
    EXPECT_EQ(con.readCursor(), 7u);
  }
  EXPECT_EQ(con.readBytes(&byte, 0), 0u);

  // A text without its NUL inside the message is not read.
  rawSendInt32(3);
  ASSERT_TRUE(raw->writeAll("abc", 3));
  // readMessage starts the new message with its cursor at 0, and the refused string read keeps it
  // there.
  ASSERT_TRUE(con.readMessage());
  EXPECT_THROW(con.readString(), dbException);
  EXPECT_EQ(con.readCursor(), 0u);
}

// What the peer does before it goes away.
enum class Breakage { CloseAtOnce, NegativeLength, HugeLength, TruncatedBody, CloseMidPiece };

std::string breakageName(const ::testing::TestParamInfo<Breakage>& info) {
  switch (info.param) {
    case Breakage::CloseAtOnce: return "CloseAtOnce";
    case Breakage::NegativeLength: return "NegativeLength";
    case Breakage::HugeLength: return "HugeLength";
    case Breakage::TruncatedBody: return "TruncatedBody";
    case Breakage::CloseMidPiece: return "CloseMidPiece";
  }
  return "Unknown";
}

class BrokenReply : public Framing, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenReply, ReadsAsTheDisconnectedStatus) {
  auto peer = std::async(std::launch::async, [&] {
    switch (GetParam()) {
      case Breakage::CloseAtOnce: break;
      case Breakage::NegativeLength: rawSendInt32(-5); break;
      case Breakage::HugeLength: rawSendInt32(static_cast<int32_t>(WWWconnection::maxMessageLength + 1)); break;
      case Breakage::TruncatedBody:
        rawSendInt32(100);
        raw->writeAll("only ten..", 10);
        break;
      case Breakage::CloseMidPiece: {
        rawSendInt32(200000);
        std::string first(piece, 'p');
        char ack;
        raw->writeAll(first.data(), first.size());
        // Waiting for the acknowledgement makes the close fall inside the second piece, not the
        // first.
        raw->readExact(&ack, 1, 5s);
        raw->writeAll("part", 4);
        break;
      }
    }
    raw->close();
  });
  EXPECT_FALSE(con.readMessage());
  peer.get();
  EXPECT_TRUE(con.inputFailed());
  EXPECT_EQ(con.readInt32(), -2);
  EXPECT_STREQ(con.readString(), "Server disconnected.");
  EXPECT_THROW(con.readInt8(), dbException);
  // Negative and oversized lengths are refused from the length alone, so the input keeps its
  // starting 4096 bytes.
  if (GetParam() == Breakage::HugeLength || GetParam() == Breakage::NegativeLength) {
    EXPECT_EQ(con.inputCapacity(), 4096u);  // refused before allocating
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, BrokenReply,
                         ::testing::Values(Breakage::CloseAtOnce, Breakage::NegativeLength,
                                           Breakage::HugeLength, Breakage::TruncatedBody,
                                           Breakage::CloseMidPiece),
                         breakageName);

// After the socket closes, both a failed flush and a failed sendCommand drop the queued bytes, so
// stale data cannot lead the next request. sendBytes and sendString report the same failure by
// throwing.
TEST_F(Framing, AFailedSendLeavesNothingForTheNextRequest) {
  con.writeString("stale");
  con.sock->close();
  EXPECT_FALSE(con.flushOutput());
  EXPECT_EQ(con.outputUsed(), 0u);
  con.writeString("stale");
  EXPECT_FALSE(con.sendCommand(9));
  EXPECT_EQ(con.outputUsed(), 0u);
  EXPECT_THROW(con.sendBytes("x", 1), dbException);
  EXPECT_THROW(con.sendString("x"), dbException);
}

// sendString writes straight to the socket without a length prefix: only the text and its NUL.
TEST_F(Framing, SendStringWritesTheTextAndItsNulRaw) {
  ASSERT_TRUE(con.sendString("file.zip"));
  EXPECT_EQ(drainRaw(), std::string("file.zip\0", 9));
}

}  // namespace
