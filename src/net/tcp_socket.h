#pragma once
// A TCP socket over POSIX calls: listening, accepting, connecting, and reads
// and writes of exact byte counts with an optional time limit. Writes never
// raise SIGPIPE; a peer that went away is reported as an error instead.
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/types.h>
#include <string>
#include <string_view>

class TcpSocket {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration noTimeLimit{-1};

  // Codes of errorCode() besides the system's errno values (which are positive).
  enum Error {
    NoError = 0,
    NotOpen = -1,
    BrokenConnection = -4,  // the peer closed the connection
    TimedOut = -5,
    Cancelled = -6,         // cancelAccept() was called
    BufferFull = -7,        // readString: no NUL before the buffer's end
    BadAddress = -8
  };

  struct ConstBuffer {
    const void* data;
    std::size_t size;
  };

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Listens on "host:port". "localhost" or an empty host listens on every
  // interface, so clients on other machines reach the server.
  bool listen(std::string_view address, int backlog);
  // Connects to "host:port", waiting at most `limit` for the peer to answer
  // (noTimeLimit: as long as the system tries); TimedOut after the limit.
  bool connect(std::string_view address, Duration limit = noTimeLimit);
  // The same from a given local IPv4 address (tests play peers on
  // 127.0.0.2, 127.0.0.3, ...).
  bool connectFrom(std::string_view localAddress, std::string_view address, Duration limit = noTimeLimit);

  // Waits for the next client. Passing failures (an interrupted call, a client
  // that gave up before it was accepted, no file descriptor left for a while)
  // are waited out; nullptr after cancelAccept() or on a lasting error.
  std::unique_ptr<TcpSocket> accept();
  // Wakes a blocked accept() for good; safe to call from another thread.
  void cancelAccept();
  // For a caller that waits on the listening socket itself (poll): the next
  // client when one is waiting, else nullptr at once. errorCode() then tells
  // a passing failure or none (NoError), a shortage of descriptors or memory
  // (its errno), or a lasting error.
  std::unique_ptr<TcpSocket> acceptWaiting();
  // Whether an accept error is the process or the system out of descriptors
  // or memory for a while, rather than a lasting one.
  static bool isResourceShortage(int error);
  // The descriptors to poll: the socket itself, and the one cancelAccept()
  // makes readable (listening sockets only; -1 otherwise).
  int handle() const { return fd_; }
  int cancelHandle() const { return cancelFd_; }
  // Ends both directions at once: a read blocked in another thread returns.
  void shutdown();
  void close();

  bool isOpen() const { return fd_ >= 0; }
  // True when the peer has ended the connection, or it has failed, as far as
  // can be told without waiting: what is written now would never be read.
  bool peerHasClosed() const;
  // Waits until the time without reading: true when it came, false as soon
  // as the peer ends the connection or shutdown() is called. Bytes the peer
  // sends meanwhile stay unread.
  bool waitWhileOpen(std::chrono::steady_clock::time_point until);
  int localPort() const;
  // The peer's IPv4 address in dotted form.
  std::optional<std::string> peerAddress() const;

  // Reads exactly count bytes within the limit (noTimeLimit: wait as long as it takes).
  bool readExact(void* buffer, std::size_t count, Duration limit);
  // Reads what has arrived, up to count bytes, without waiting: the number
  // read, 0 when nothing is there yet, -1 when the peer has ended the
  // connection or it failed.
  long readAvailable(void* buffer, std::size_t count);
  // Puts bytes already read back in front of what the peer sends next: the
  // next reads take them first, without waiting.
  void unread(std::string_view bytes);
  // Limits how long one write may wait for the peer to take bytes (a peer that
  // stops reading); the write then fails with TimedOut. Default: no limit.
  bool setWriteTimeLimit(Duration limit);
  // Every write from now on must be done by then, however the peer reads
  // (a write still under way fails with TimedOut); none: only the write
  // time limit applies, to each wait on its own.
  void setWriteDeadline(std::optional<std::chrono::steady_clock::time_point> deadline);
  // Writes every byte of the parts, in order, as one gathered write where possible.
  bool writeAll(std::initializer_list<ConstBuffer> parts);
  bool writeAll(const void* data, std::size_t count) { return writeAll({ConstBuffer{data, count}}); }

  // Sends the text and its NUL one byte per call. The limit is accepted for
  // symmetry with readString and not used.
  bool writeString(const char* text, Duration limit);
  // Receives one byte per call into buffer until a NUL has been stored.
  // Fails with BufferFull rather than store past bufferSize bytes.
  bool readString(char* buffer, std::size_t bufferSize, Duration limit);

  int errorCode() const { return error_; }
  std::string errorText() const;

 private:
  explicit TcpSocket(int fd) : fd_(fd) {}
  bool fail(int code);
  bool failWrite(int error);
  // Waits until the socket is readable, or the deadline passes.
  bool waitReadable(std::chrono::steady_clock::time_point deadline);
  // One receive of up to count bytes, after waiting for them until the
  // deadline if there is one. The number received; 0 on failure.
  std::size_t receiveSome(char* into, std::size_t count, std::optional<std::chrono::steady_clock::time_point> deadline);
  bool waitAfterResourceShortage();
  // Under a write deadline, after a send the peer had no room for: waits
  // until it can take bytes; false (TimedOut) once the deadline has passed.
  bool awaitWritable();
  // One send, not blocking past the write deadline when there is one.
  ssize_t sendUnderDeadline(const msghdr& message);

  int fd_ = -1;
  int cancelFd_ = -1;  // eventfd that wakes accept()
  std::string unread_;  // bytes put back, read before the socket's
  std::optional<std::chrono::steady_clock::time_point> writeDeadline_;
  int error_ = NoError;
};
