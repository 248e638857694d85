#include "net/tcp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "net/socket_address.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;

struct Pair {
  TcpSocket listener;
  TcpSocket client;
  std::unique_ptr<TcpSocket> server;
};

void connectPair(Pair& pair) {
  ASSERT_TRUE(pair.listener.listen("localhost:0", 5)) << pair.listener.errorText();
  ASSERT_TRUE(pair.client.connect("127.0.0.1:" + std::to_string(pair.listener.localPort())));
  pair.server = pair.listener.accept();
  ASSERT_NE(pair.server, nullptr);
}

TEST(SocketAddress, ParsesHostAndPort) {
  struct Case { const char* text; bool listening; bool valid; uint32_t host; uint16_t port; };
  const Case cases[] = {
      {"localhost:8125", true, true, INADDR_ANY, 8125},
      {":8125", true, true, INADDR_ANY, 8125},
      {"localhost:8125", false, true, INADDR_LOOPBACK, 8125},
      {"127.0.0.1:0", true, true, INADDR_LOOPBACK, 0},
      {"localhost", true, false, 0, 0},
      {"localhost:", true, false, 0, 0},
      {"localhost:65536", true, false, 0, 0},
      {"localhost:12x", true, false, 0, 0},
      {"localhost:-1", true, false, 0, 0},
  };
  for (const auto& c : cases) {
    auto address = resolveSocketAddress(c.text, c.listening);
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(ntohl(address->sin_addr.s_addr), c.host) << c.text;
    EXPECT_EQ(ntohs(address->sin_port), c.port) << c.text;
  }
}

TEST(TcpSocket, ListeningOnLocalhostAcceptsAndKnowsThePeer) {
  Pair pair;
  connectPair(pair);
  EXPECT_EQ(pair.server->peerAddress(), "127.0.0.1");
  EXPECT_EQ(TcpSocket().peerAddress(), std::nullopt);
}

TEST(TcpSocket, WritesGatheredPartsAndReadsExactCounts) {
  Pair pair;
  connectPair(pair);
  std::string big(300'000, 'x');
  big[0] = 'a';
  big.back() = 'z';
  auto writer = std::async(std::launch::async, [&] {
    return pair.client.writeAll({{"head", 4}, {big.data(), big.size()}, {"", 0}, {"tail", 4}});
  });
  std::string got(4 + big.size() + 4, '\0');
  ASSERT_TRUE(pair.server->readExact(got.data(), got.size(), 5s));
  ASSERT_TRUE(writer.get());
  EXPECT_EQ(got, "head" + big + "tail");
}

TEST(TcpSocket, ReadFailsOnTimeLimitPeerCloseAndClosedSocket) {
  Pair pair;
  connectPair(pair);
  char byte;
  EXPECT_FALSE(pair.server->readExact(&byte, 1, 20ms));
  EXPECT_EQ(pair.server->errorCode(), TcpSocket::TimedOut);

  pair.client.close();
  EXPECT_FALSE(pair.server->readExact(&byte, 1, TcpSocket::noTimeLimit));
  EXPECT_EQ(pair.server->errorCode(), TcpSocket::BrokenConnection);

  pair.server->close();
  EXPECT_FALSE(pair.server->readExact(&byte, 1, 1s));
  EXPECT_EQ(pair.server->errorCode(), TcpSocket::NotOpen);
}

// Told without reading or waiting: a connection the peer has not ended
// (even with bytes waiting to be read) stays open; one it has ended does not.
TEST(TcpSocket, TellsAtOnceWhetherThePeerHasClosed) {
  Pair pair;
  connectPair(pair);
  EXPECT_FALSE(pair.client.peerHasClosed());
  // Two bytes in one write: once the first is read, the second is waiting.
  ASSERT_TRUE(pair.server->writeAll("xy", 2));
  char byte;
  ASSERT_TRUE(pair.client.readExact(&byte, 1, 5s));
  EXPECT_FALSE(pair.client.peerHasClosed());

  pair.server->close();
  // The end reaches the client as the read of what is left shows.
  ASSERT_TRUE(pair.client.readExact(&byte, 1, 5s));
  EXPECT_FALSE(pair.client.readExact(&byte, 1, 5s));
  EXPECT_TRUE(pair.client.peerHasClosed());
  EXPECT_TRUE(TcpSocket().peerHasClosed());
}

// A peer that never answers (its queue of connections full, so the system
// drops the attempt) fails the connect at the limit instead of minutes later.
TEST(TcpSocket, ConnectGivesUpAtItsLimit) {
  TcpSocket listener;
  ASSERT_TRUE(listener.listen("127.0.0.1:0", 0));
  const std::string address = "127.0.0.1:" + std::to_string(listener.localPort());
  std::vector<std::unique_ptr<TcpSocket>> queued;
  bool timedOut = false;
  for (int i = 0; i < 8 && !timedOut; ++i) {
    auto socket = std::make_unique<TcpSocket>();
    if (socket->connect(address, 200ms)) {
      queued.push_back(std::move(socket));
      continue;
    }
    EXPECT_EQ(socket->errorCode(), TcpSocket::TimedOut);
    timedOut = true;
  }
  EXPECT_TRUE(timedOut);

  TcpSocket refused;
  listener.close();
  EXPECT_FALSE(refused.connect(address, 5s));
  EXPECT_EQ(refused.errorCode(), ECONNREFUSED);
  EXPECT_FALSE(refused.isOpen());
}

TEST(TcpSocket, WriteToAVanishedPeerFailsWithoutSignal) {
  Pair pair;
  connectPair(pair);
  pair.server->close();
  std::vector<char> data(1 << 20, 'q');
  // The first write may still be buffered; a later one meets the reset.
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) failed = !pair.client.writeAll(data.data(), data.size());
  EXPECT_TRUE(failed);
  EXPECT_NE(pair.client.errorCode(), TcpSocket::NoError);
}

TEST(TcpSocket, StringsCrossUpToAndIncludingTheirNul) {
  Pair pair;
  connectPair(pair);
  ASSERT_TRUE(pair.client.writeString("abc", TcpSocket::noTimeLimit));
  ASSERT_TRUE(pair.client.writeString("", TcpSocket::noTimeLimit));
  ASSERT_TRUE(pair.client.writeString("toolong", TcpSocket::noTimeLimit));
  char buffer[8];
  ASSERT_TRUE(pair.server->readString(buffer, sizeof buffer, 1s));
  EXPECT_STREQ(buffer, "abc");
  ASSERT_TRUE(pair.server->readString(buffer, sizeof buffer, TcpSocket::noTimeLimit));
  EXPECT_STREQ(buffer, "");
  // "toolong" and its NUL need 8 bytes: a 4-byte buffer fills with "tool".
  EXPECT_FALSE(pair.server->readString(buffer, 4, 1s));
  EXPECT_EQ(pair.server->errorCode(), TcpSocket::BufferFull);
  ASSERT_TRUE(pair.server->readString(buffer, sizeof buffer, 1s));
  EXPECT_STREQ(buffer, "ong");
  EXPECT_FALSE(pair.server->readString(buffer, sizeof buffer, 20ms));
  EXPECT_EQ(pair.server->errorCode(), TcpSocket::TimedOut);

  TcpSocket closed;
  EXPECT_FALSE(closed.writeString("x", TcpSocket::noTimeLimit));
  EXPECT_EQ(closed.errorCode(), TcpSocket::NotOpen);
  EXPECT_FALSE(closed.readString(buffer, sizeof buffer, TcpSocket::noTimeLimit));
  EXPECT_EQ(closed.errorCode(), TcpSocket::NotOpen);
}

TEST(TcpSocket, ShutdownWakesABlockedRead) {
  Pair pair;
  connectPair(pair);
  auto reader = std::async(std::launch::async, [&] {
    char byte;
    return pair.server->readExact(&byte, 1, TcpSocket::noTimeLimit);
  });
  pair.server->shutdown();
  EXPECT_FALSE(reader.get());
}

// A wait that reads nothing: bytes from the peer neither end it nor get
// lost; the peer's close or a shutdown from another thread ends it at once.
TEST(TcpSocket, WaitWhileOpenOutlastsDataButNotTheConnection) {
  Pair pair;
  connectPair(pair);
  ASSERT_TRUE(pair.client.writeAll("x", 1));
  const auto until = std::chrono::steady_clock::now() + 100ms;
  EXPECT_TRUE(pair.server->waitWhileOpen(until));
  EXPECT_GE(std::chrono::steady_clock::now(), until);
  char byte = 0;
  ASSERT_TRUE(pair.server->readExact(&byte, 1, 5s));
  EXPECT_EQ(byte, 'x');

  auto waiter = std::async(std::launch::async,
                           [&] { return pair.server->waitWhileOpen(std::chrono::steady_clock::now() + 1h); });
  pair.server->shutdown();
  EXPECT_FALSE(waiter.get());

  Pair closing;
  connectPair(closing);
  closing.client.close();
  EXPECT_FALSE(closing.server->waitWhileOpen(std::chrono::steady_clock::now() + 1h));
}

TEST(TcpSocket, CancelWakesABlockedAccept) {
  TcpSocket listener;
  ASSERT_TRUE(listener.listen(":0", 5));
  auto acceptor = std::async(std::launch::async, [&] { return listener.accept(); });
  listener.cancelAccept();
  EXPECT_EQ(acceptor.get(), nullptr);
  EXPECT_EQ(listener.errorCode(), TcpSocket::Cancelled);
}

TEST(TcpSocket, ListenFailsOnABusyPortOrABadAddress) {
  TcpSocket first, second;
  ASSERT_TRUE(first.listen("localhost:0", 5));
  EXPECT_FALSE(second.listen("localhost:" + std::to_string(first.localPort()), 5));
  EXPECT_EQ(second.errorCode(), EADDRINUSE);
  EXPECT_FALSE(second.listen("localhost:port", 5));
  EXPECT_EQ(second.errorCode(), TcpSocket::BadAddress);
  EXPECT_FALSE(second.isOpen());
}

// Whether the thread is waiting out a shortage inside accept(): it then polls
// the cancel descriptor alone, where a wait for a client polls the listener
// as well. syscallFile is the thread's /proc syscall file: the call it is
// blocked in and its arguments, read again from the start each time.
bool waitsOutAShortage(int syscallFile) {
  char text[256];
  const ssize_t got = ::pread(syscallFile, text, sizeof text - 1, 0);
  if (got <= 0) return false;
  text[got] = '\0';
  long call = -1;
  unsigned long descriptors = 0, count = 0;
  if (std::sscanf(text, "%ld %lx %lx", &call, &descriptors, &count) != 3) return false;  // "running"
#ifdef SYS_poll
  if (call == SYS_poll) return count == 1;
#endif
  return call == SYS_ppoll && count == 1;
}

// Running out of file descriptors is a passing state: the acceptor waits and
// takes the client once a descriptor is free again. Only plain system calls
// run while the descriptors are used up.
TEST(TcpSocket, AcceptOutlastsAShortageOfFileDescriptors) {
  TcpSocket listener;
  ASSERT_TRUE(listener.listen("localhost:0", 5));
  auto where = resolveSocketAddress("localhost:" + std::to_string(listener.localPort()), false);
  ASSERT_TRUE(where.has_value());
  int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  std::atomic<pid_t> acceptorThread{0};
  auto acceptor = std::async(std::launch::async, [&] {
    acceptorThread = ::gettid();
    return listener.accept();
  });
  // A test that stops early must not wait for good on the acceptor.
  struct CancelOnExit {
    TcpSocket& listener;
    ~CancelOnExit() { listener.cancelAccept(); }
  } cancelOnExit{listener};
  ASSERT_TRUE(waitUntil([&] { return acceptorThread != 0; }));
  const std::string syscallPath = "/proc/self/task/" + std::to_string(acceptorThread) + "/syscall";
  const int syscallFile = ::open(syscallPath.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(syscallFile, 0) << syscallPath;

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::vector<int> fillers;
  fillers.reserve(4096);
  int spare = dup(0);
  ASSERT_GE(spare, 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(spare) + 1;
  ::close(spare);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  for (int fd; fillers.size() < 4096 && (fd = dup(0)) >= 0;) fillers.push_back(fd);
  const int connected = ::connect(client, reinterpret_cast<const sockaddr*>(&*where), sizeof *where);
  const bool metTheShortage = connected == 0 && waitUntil([&] { return waitsOutAShortage(syscallFile); });
  for (int fd : fillers) ::close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  ::close(syscallFile);

  ASSERT_EQ(connected, 0);
  EXPECT_TRUE(metTheShortage) << "the acceptor never tried the client while the descriptors were used up";
  EXPECT_NE(acceptor.get(), nullptr);
  ::close(client);
}

}  // namespace
