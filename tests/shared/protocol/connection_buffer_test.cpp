// The connection's buffers and in-memory reads, without a socket.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/exception.h"
#include "shared/protocol/connection.h"

namespace {

// Output grows once the used bytes reach the capacity: 4090 + 6 = 4096 doubles it to 8192. A fresh
// 10000-byte write goes straight to 10000, since doubling 4096 would not hold it. reserveInput
// moves the read cursor by its count and grows the input the same way.
TEST(ConnectionBuffers, StartAt4096AndGrowToTwiceOrToWhatIsNeeded) {
  WWWconnection con;
  EXPECT_EQ(con.outputCapacity(), 4096u);
  EXPECT_EQ(con.inputCapacity(), 4096u);

  std::vector<char> bytes(10000, 'b');
  con.writeBytes(bytes.data(), 4090);
  EXPECT_EQ(con.outputCapacity(), 4096u);
  con.writeBytes(bytes.data(), 6);  // 4096 used: no longer less than the capacity
  EXPECT_EQ(con.outputCapacity(), 8192u);
  EXPECT_EQ(con.outputUsed(), 4096u);

  WWWconnection fresh;
  fresh.writeBytes(bytes.data(), 10000);
  EXPECT_EQ(fresh.outputCapacity(), 10000u);
  EXPECT_EQ(std::memcmp(fresh.outputData(), bytes.data(), 10000), 0);

  fresh.reserveInput(4095);
  EXPECT_EQ(fresh.inputCapacity(), 4096u);
  fresh.reserveInput(1);
  EXPECT_EQ(fresh.inputCapacity(), 8192u);
  EXPECT_EQ(fresh.readCursor(), 4096u);
}

// reset only sets the used count back to zero; the 20000-byte capacity stays.
TEST(ConnectionBuffers, ResetEmptiesTheOutputButNeverShrinks) {
  WWWconnection con;
  std::vector<char> bytes(20000, 'r');
  con.writeBytes(bytes.data(), bytes.size());
  con.reset();
  EXPECT_EQ(con.outputUsed(), 0u);
  EXPECT_EQ(con.outputCapacity(), 20000u);
}

// A request one byte past maxMessageLength throws dbException with code 0 and leaves both the used
// count and the capacity as they were.
TEST(ConnectionBuffers, OutputBeyondTheLargestMessageIsRefused) {
  WWWconnection con;
  try {
    con.extendBuffer(std::size_t{WWWconnection::maxMessageLength} + 1);
    FAIL() << "no exception";
  } catch (const dbException& e) {
    EXPECT_EQ(e.getErrCode(), 0);
  }
  EXPECT_EQ(con.outputUsed(), 0u);
  EXPECT_EQ(con.outputCapacity(), 4096u);
}

// Expected bytes: 0x01020304 low byte first, -2 as FE FF, 1.5f as 00 00 C0 3F and "ab" with its
// NUL. "c\0d" is cut to "c" and its NUL, and the null pointer and the empty view each write one
// lone NUL.
TEST(ConnectionBuffers, TypedWritesAreLittleEndianAndStringsEndAtTheirFirstNul) {
  WWWconnection con;
  con.writeInt32(0x01020304);
  con.writeInt16(-2);
  con.writeInt8(-1);
  con.writeUInt8(200);
  con.writeFloat(1.5f);
  con.writeString("ab");
  con.writeString(std::string("c\0d", 3));
  con.writeString(static_cast<const char*>(nullptr));
  con.writeString(std::string_view());  // an empty view without data
  const unsigned char expected[] = {4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 200, 0, 0, 0xC0, 0x3F,
                                    'a', 'b', 0, 'c', 0, 0, 0};
  ASSERT_EQ(con.outputUsed(), sizeof expected);
  EXPECT_EQ(std::memcmp(con.outputData(), expected, sizeof expected), 0);
}

// Without a socket, sendCommand reports failure and leaves nothing queued.
TEST(ConnectionBuffers, ANewConnectionHasNoSessionPeerOrSocket) {
  WWWconnection con;
  EXPECT_FALSE(con.userData.has_value());
  EXPECT_EQ(con.getPeer(), nullptr);
  EXPECT_EQ(con.sock, nullptr);
  EXPECT_FALSE(con.sendCommand(10));
  EXPECT_EQ(con.outputUsed(), 0u);
}

}  // namespace
