/*
 * Wraps one POSIX descriptor per TcpSocket; a listening socket also gets an eventfd so another
 * thread can wake accept(). Every failure is stored in error_ through fail(), which returns false,
 * and is read back with errorCode() and errorText(). Codes are positive errno values or the
 * negative Error constants. Reads first take bytes put back by unread(), and they use poll() only
 * when a limit gives them a deadline. Writes go through sendUnderDeadline, which polls only under
 * a write deadline. Every send uses MSG_NOSIGNAL.
 */
#include "net/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "net/socket_address.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long accept() waits before trying again when the process or the system
// has run out of file descriptors or memory for a moment.
constexpr int resourceRetryMillis = 100;

void setNoDelay(int fd) {
  // Requests and replies are small and answered at once; waiting to merge
  // them with later bytes only adds latency.
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Errors after which the listener can simply try again. These are an interrupted call, a client
// gone before it was accepted, trouble on that one connection, or EAGAIN when poll() said readable
// but the non-blocking listener had nothing left.
bool isPassingAcceptError(int error) {
  switch (error) {
    case EINTR: case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT:
    case EHOSTDOWN: case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
    case EAGAIN:
      return true;
    default:
      return false;
  }
}

// When a read with this limit must be done by; nothing for noTimeLimit.
std::optional<Clock::time_point> deadlineAfter(TcpSocket::Duration limit) {
  // A negative limit such as noTimeLimit (-1 ms) gives no deadline. Zero gives a deadline of now,
  // so a read with no put-back bytes polls once and times out if nothing has arrived.
  if (limit < TcpSocket::Duration::zero()) return std::nullopt;
  return Clock::now() + limit;
}

int remainingMillis(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Fits poll()'s int timeout. A passed deadline gives 0, so poll returns at once, and far
  // deadlines are cut to a billion milliseconds, about eleven days.
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000'000));
}

// Waits for a non-blocking connect() under way: 0 once connected, otherwise
// the error it ended with, or TimedOut at the deadline.
int awaitConnection(int fd, Clock::time_point deadline) {
  for (;;) {
    pollfd wait{fd, POLLOUT, 0};
    const int ready = ::poll(&wait, 1, remainingMillis(deadline));
    if (ready == 0) return TcpSocket::TimedOut;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // POLLOUT only says the attempt has ended; SO_ERROR tells whether it succeeded (0) or which
    // errno it failed with.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
  }
}

}  // namespace

TcpSocket::~TcpSocket() { close(); }

bool TcpSocket::isResourceShortage(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// Records the code and returns false, so failing paths end with return fail(...).
bool TcpSocket::fail(int code) {
  error_ = code;
  return false;
}

// Also run first by listen and connect, so one object can be reused. Setting both descriptors to
// -1 keeps a second close, such as the destructor's, from closing them again.
void TcpSocket::close() {
  unread_.clear();
  writeDeadline_.reset();
  if (fd_ >= 0) ::close(fd_);
  if (cancelFd_ >= 0) ::close(cancelFd_);
  fd_ = -1;
  cancelFd_ = -1;
}

bool TcpSocket::listen(std::string_view address, int backlog) {
  close();
  auto where = resolveSocketAddress(address, true);
  if (!where) return fail(BadAddress);
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return fail(errno);
  int on = 1;
  // Lets a restarted server bind the port again while old connections on it are still in
  // TIME_WAIT.
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  cancelFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (cancelFd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&*where), sizeof *where) != 0 ||
      ::listen(fd_, backlog) != 0) {
    // errno is saved before close(), whose ::close calls may change it.
    int code = errno;
    close();
    return fail(code);
  }
  // Non-blocking, so a connection that vanished between poll() and accept()
  // cannot block the acceptor.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  error_ = NoError;
  return true;
}

bool TcpSocket::connect(std::string_view address, Duration limit) { return connectFrom({}, address, limit); }

bool TcpSocket::connectFrom(std::string_view localAddress, std::string_view address, Duration limit) {
  close();
  auto where = resolveSocketAddress(address, false);
  if (!where) return fail(BadAddress);
  std::optional<sockaddr_in> local;
  if (!localAddress.empty()) {
    // Resolved as a client address, so "localhost" is looked up by name rather than widened to
    // every interface.
    local = resolveSocketAddress(std::string(localAddress) + ":0", false);  // on any free port
    if (!local) return fail(BadAddress);
  }
  const auto deadline = deadlineAfter(limit);
  // With a limit the attempt runs non-blocking and is waited for with poll().
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (deadline ? SOCK_NONBLOCK : 0), 0);
  if (fd_ < 0) return fail(errno);
  if (local && ::bind(fd_, reinterpret_cast<const sockaddr*>(&*local), sizeof *local) != 0) {
    const int code = errno;
    close();
    return fail(code);
  }
  int result;
  do {
    result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&*where), sizeof *where);
  } while (result != 0 && errno == EINTR && !deadline);
  int code = result == 0 ? 0 : errno;
  if (deadline && (code == EINPROGRESS || code == EINTR)) code = awaitConnection(fd_, *deadline);
  if (code != 0) {
    close();
    return fail(code);
  }
  // Blocking again once connected, so later reads and writes without a deadline block as usual.
  if (deadline) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  setNoDelay(fd_);
  error_ = NoError;
  return true;
}

bool TcpSocket::waitAfterResourceShortage() {
  pollfd cancel{cancelFd_, POLLIN, 0};
  // True only when the 100 ms pause ran out with no cancel. A cancelAccept() during the pause ends
  // it at once and yields false.
  return ::poll(&cancel, 1, resourceRetryMillis) == 0;
}

std::unique_ptr<TcpSocket> TcpSocket::accept() {
  if (fd_ < 0) {
    fail(NotOpen);
    return nullptr;
  }
  for (;;) {
    pollfd waits[2] = {{fd_, POLLIN, 0}, {cancelFd_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      return nullptr;
    }
    // The cancel is checked first, so accept() returns nullptr even when a client is also waiting.
    // The eventfd is never read, so once written it stays readable and every later accept() is
    // cancelled too.
    if (waits[1].revents != 0) {
      fail(Cancelled);
      return nullptr;
    }
    if (auto client = acceptWaiting()) return client;
    const int code = error_;
    if (code == NoError) continue;  // a passing failure
    // A shortage of descriptors or memory is waited out in 100 ms pauses. If cancelAccept() comes
    // during a pause, the reported error is Cancelled rather than the shortage.
    if (isResourceShortage(code) && waitAfterResourceShortage()) continue;
    fail(isResourceShortage(code) ? Cancelled : code);
    return nullptr;
  }
}

std::unique_ptr<TcpSocket> TcpSocket::acceptWaiting() {
  if (fd_ < 0) {
    fail(NotOpen);
    return nullptr;
  }
  // SOCK_NONBLOCK is not passed, so the accepted socket blocks. The peer address is not asked for
  // here; peerAddress() reads it later.
  const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client >= 0) {
    setNoDelay(client);
    error_ = NoError;
    // The new socket owns the client descriptor and has no cancel eventfd.
    return std::unique_ptr<TcpSocket>(new TcpSocket(client));
  }
  const int code = errno;
  if (isPassingAcceptError(code)) {
    error_ = NoError;
  } else {
    fail(code);
  }
  return nullptr;
}

void TcpSocket::cancelAccept() {
  if (cancelFd_ < 0) return;
  uint64_t one = 1;
  // Adds one to the eventfd's counter, making it readable; a failed write is ignored.
  [[maybe_unused]] auto written = ::write(cancelFd_, &one, sizeof one);
}

void TcpSocket::shutdown() {
  // The descriptor stays open until close().
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

bool TcpSocket::peerHasClosed() const {
  if (fd_ < 0) return true;
  // POLLRDHUP reports a peer that shut its writing side even while unread data is still queued.
  pollfd wait{fd_, POLLIN | POLLRDHUP, 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  if ((wait.revents & (POLLERR | POLLHUP | POLLRDHUP)) != 0) return true;
  char byte;
  // Readable with no hang-up flag: peeking leaves any byte for later reads. A result of 0 is an
  // orderly close, and any error other than would-block or EINTR also counts as closed.
  const ssize_t got = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool TcpSocket::waitWhileOpen(Clock::time_point until) {
  if (fd_ < 0) return fail(NotOpen);
  for (;;) {
    // Without POLLIN, data from the peer does not wake the wait; its end does.
    pollfd wait{fd_, POLLRDHUP, 0};
    const int ready = ::poll(&wait, 1, remainingMillis(until));
    if (ready == 0 && Clock::now() >= until) return true;  // whole milliseconds may end early
    if (ready == 0) continue;
    // Only hang-up or error flags can be set here. shutdown() on this socket raises POLLHUP too
    // and ends the wait as BrokenConnection.
    if (ready > 0) return fail(BrokenConnection);
    if (errno != EINTR) return fail(errno);
  }
}

int TcpSocket::localPort() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  // Returns 0 when closed or when the name cannot be read. After listening on port 0, this returns
  // the port the system chose.
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  return ntohs(local.sin_port);
}

std::optional<std::string> TcpSocket::peerAddress() const {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
      peer.sin_family != AF_INET) {
    return std::nullopt;
  }
  char text[INET_ADDRSTRLEN];
  if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) == nullptr) return std::nullopt;
  return std::string(text);
}

bool TcpSocket::waitReadable(Clock::time_point deadline) {
  for (;;) {
    pollfd wait{fd_, POLLIN, 0};
    int ready = ::poll(&wait, 1, remainingMillis(deadline));
    if (ready > 0) return true;
    if (ready == 0) return fail(TimedOut);
    if (errno != EINTR) return fail(errno);
  }
}

std::size_t TcpSocket::receiveSome(char* into, std::size_t count, std::optional<Clock::time_point> deadline) {
  // Put-back bytes are served first and without waiting, even when fewer than count; readExact
  // loops for the rest.
  if (!unread_.empty()) {
    const std::size_t taken = std::min(count, unread_.size());
    std::memcpy(into, unread_.data(), taken);
    unread_.erase(0, taken);
    return taken;
  }
  for (;;) {
    // Without a deadline there is no poll and recv blocks.
    if (deadline && !waitReadable(*deadline)) return 0;
    ssize_t got = ::recv(fd_, into, count, 0);
    if (got > 0) return static_cast<std::size_t>(got);
    // recv returning 0 is the peer's orderly close, reported as BrokenConnection; EINTR repeats
    // the wait and receive.
    if (got == 0 || errno != EINTR) {
      fail(got == 0 ? BrokenConnection : errno);
      return 0;
    }
  }
}

bool TcpSocket::readExact(void* buffer, std::size_t count, Duration limit) {
  if (fd_ < 0) return fail(NotOpen);
  const auto deadline = deadlineAfter(limit);
  auto* next = static_cast<char*>(buffer);
  // The deadline is fixed once, so the limit covers the whole read, not each piece. With a 100 ms
  // limit and pieces arriving every 40 ms, the third wait gets 20 ms and times out.
  while (count > 0) {
    std::size_t got = receiveSome(next, count, deadline);
    if (got == 0) return false;
    next += got;
    count -= got;
  }
  return true;
}

long TcpSocket::readAvailable(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    fail(NotOpen);
    return -1;
  }
  // Returns at once for a zero count, since recv's 0 would otherwise read as a closed peer.
  if (count == 0) return 0;
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, count, MSG_DONTWAIT);
    if (got > 0) return static_cast<long>(got);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    fail(got == 0 ? BrokenConnection : errno);
    return -1;
  }
}

// Inserted in front, so bytes put back last are read first, ahead of those still waiting.
void TcpSocket::unread(std::string_view bytes) { unread_.insert(0, bytes); }

bool TcpSocket::setWriteTimeLimit(Duration limit) {
  if (fd_ < 0) return fail(NotOpen);
  timeval tv{};
  // Zero or negative leaves tv zeroed, which SO_SNDTIMEO takes as no limit. For example, 2500 ms
  // becomes 2 s and 500000 µs.
  if (limit.count() > 0) {
    tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
  }
  if (setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) return fail(errno);
  return true;
}

bool TcpSocket::failWrite(int error) {
  // With a write time limit, a peer that took no bytes in time reads as EAGAIN.
  return fail(error == EAGAIN || error == EWOULDBLOCK ? TimedOut : error);
}

void TcpSocket::setWriteDeadline(std::optional<Clock::time_point> deadline) { writeDeadline_ = deadline; }

bool TcpSocket::awaitWritable() {
  for (;;) {
    pollfd wait{fd_, POLLOUT, 0};
    const int ready = ::poll(&wait, 1, remainingMillis(*writeDeadline_));
    if (ready > 0) return true;
    // The truncated timeout can end poll a fraction of a millisecond early; only a passed deadline
    // ends the wait.
    if (ready == 0 && Clock::now() >= *writeDeadline_) return fail(TimedOut);
    if (ready < 0 && errno != EINTR) return fail(errno);
  }
}

ssize_t TcpSocket::sendUnderDeadline(const msghdr& message) {
  if (!writeDeadline_) return ::sendmsg(fd_, &message, MSG_NOSIGNAL);
  for (;;) {
    // Waits only when the peer's buffer is full: most sends go at once.
    const ssize_t sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return sent;
    if (!awaitWritable()) {
      // Set so that the caller's failWrite turns it into TimedOut, as with an expired SO_SNDTIMEO.
      errno = EAGAIN;
      return -1;
    }
  }
}

bool TcpSocket::writeAll(std::initializer_list<ConstBuffer> parts) {
  if (fd_ < 0) return fail(NotOpen);
  std::vector<iovec> pending;
  pending.reserve(parts.size());
  for (const auto& part : parts) {
    // Empty parts are dropped. If every part is empty, nothing is sent and true is returned.
    if (part.size > 0) pending.push_back({const_cast<void*>(part.data), part.size});
  }
  std::size_t first = 0;
  while (first < pending.size()) {
    msghdr message{};
    message.msg_iov = pending.data() + first;
    message.msg_iovlen = pending.size() - first;
    ssize_t sent = sendUnderDeadline(message);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return failWrite(errno);
    }
    // A send of 0 bytes while bytes are pending is treated as a closed peer.
    if (sent == 0) return fail(BrokenConnection);
    auto left = static_cast<std::size_t>(sent);
    // Skips the parts sent whole, then moves into the one sent in part. With parts of 10 and 20
    // bytes and 15 sent, the second resumes at its byte 5 with 15 bytes to go.
    while (first < pending.size() && left >= pending[first].iov_len) {
      left -= pending[first].iov_len;
      ++first;
    }
    if (left > 0) {
      pending[first].iov_base = static_cast<char*>(pending[first].iov_base) + left;
      pending[first].iov_len -= left;
    }
  }
  return true;
}

bool TcpSocket::writeString(const char* text, Duration /*limit*/) {
  if (fd_ < 0) return fail(NotOpen);
  for (;;) {
    iovec byte{const_cast<char*>(text), 1};
    msghdr message{};
    message.msg_iov = &byte;
    message.msg_iovlen = 1;
    ssize_t sent = sendUnderDeadline(message);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return failWrite(errno);
    }
    if (sent == 0) return fail(BrokenConnection);
    // The byte is checked after it was sent, so the terminating NUL goes out before true is
    // returned.
    if (*text++ == '\0') return true;
  }
}

bool TcpSocket::readString(char* buffer, std::size_t bufferSize, Duration limit) {
  if (fd_ < 0) return fail(NotOpen);
  const auto deadline = deadlineAfter(limit);
  // One byte per receive, so nothing after the NUL is taken from the socket.
  for (std::size_t stored = 0; stored < bufferSize;) {
    if (receiveSome(buffer + stored, 1, deadline) == 0) return false;
    if (buffer[stored++] == '\0') return true;
  }
  // bufferSize bytes were stored without a NUL; a bufferSize of 0 fails here without reading.
  return fail(BufferFull);
}

std::string TcpSocket::errorText() const {
  switch (error_) {
    case NoError: return "no error";
    case NotOpen: return "socket not open";
    case BrokenConnection: return "connection closed by peer";
    case TimedOut: return "time limit passed";
    case Cancelled: return "cancelled";
    case BufferFull: return "buffer full";
    case BadAddress: return "bad address";
    // Positive codes are errno values and get the system's text.
    default: return std::strerror(error_);
  }
}
