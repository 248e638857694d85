/*
 * sendStreamFile writes a size (here its first byte is 10), then the name, then the stream's
 * bytes; a stream shorter than its size makes it return false without padding, and the peer sees
 * the break once the caller closes.
 */
#include "server/handlers/session/raw_file_reply.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/loopback.h"

namespace {

TEST(RawFileReply, AFileEndingBeforeItsSizeIsNotPadded) {
  Loopback wire;
  std::istringstream file("abc");
  EXPECT_FALSE(sendStreamFile(wire.sender, "Kestrelon6.tbk", file, 10));
  wire.sender.sock.reset();  // the caller ends the connection

  TcpSocket& peer = *wire.receiver.sock;
  unsigned char size[4];
  ASSERT_TRUE(peer.readExact(size, 4, std::chrono::seconds(30)));
  EXPECT_EQ(size[0], 10);
  char name[32];
  ASSERT_TRUE(peer.readString(name, sizeof name, std::chrono::seconds(30)));
  EXPECT_STREQ(name, "Kestrelon6.tbk");
  char bytes[8];
  ASSERT_TRUE(peer.readExact(bytes, 3, std::chrono::seconds(30)));
  EXPECT_EQ(std::string(bytes, 3), "abc");
  // The read fails as a broken connection rather than a timeout, so no filler byte followed the
  // three real ones.
  EXPECT_FALSE(peer.readExact(bytes, 1, std::chrono::seconds(30)));
  EXPECT_EQ(peer.errorCode(), TcpSocket::BrokenConnection);
}

}  // namespace
