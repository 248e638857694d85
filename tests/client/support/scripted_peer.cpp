/*
 * Runs a fake server on a loopback port in a thread that the constructor starts. serve accepts one
 * connection per script, in order, and play answers each request with that script's next reply;
 * awaitRequest is what decides that a request has arrived. When the replies run out, a script
 * either closes the connection or keeps reading, and it stores any stray bytes in after_ under
 * mutex_. The destructor sets stop_ and cancels a pending accept, so the thread, which checks
 * stop_ between short reads, can be joined. finished_ and playedOut_ let waitUntilPlayedOut block
 * until serve has run out of scripts or an accept has failed.
 */
#include "client/support/scripted_peer.h"

#include <chrono>
#include <stdexcept>

namespace clienttest {

using namespace std::chrono_literals;

ScriptedPeer::ScriptedPeer(std::vector<std::string> replies, End end)
    : ScriptedPeer(std::vector<Script>{Script{std::move(replies), end}}) {}

ScriptedPeer::ScriptedPeer(std::vector<Script> scripts) : scripts_(std::move(scripts)) {
  // Port 0 asks for any free port, and localPort reports which one was given.
  if (!listener_.listen("127.0.0.1:0", 1)) throw std::runtime_error("the scripted peer does not listen");
  port_ = listener_.localPort();
  // The thread starts last, so serve only runs once scripts_ and the listener are ready.
  thread_ = std::thread([this] { serve(); });
}

ScriptedPeer::~ScriptedPeer() {
  stop_ = true;
  listener_.cancelAccept();
  thread_.join();
}

std::string ScriptedPeer::receivedAfterScript() {
  std::lock_guard lock(mutex_);
  return after_;
}

std::string ScriptedPeer::int32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // Little-endian order: 258 (0x102) gives the bytes 02 01 00 00.
  return std::string{static_cast<char>(bits & 0xff), static_cast<char>(bits >> 8 & 0xff),
                     static_cast<char>(bits >> 16 & 0xff), static_cast<char>(bits >> 24 & 0xff)};
}

std::string ScriptedPeer::framed(const std::string& body) {
  return int32(static_cast<int32_t>(body.size())) + body;
}

std::string ScriptedPeer::cutShort(const std::string& body, std::size_t keep) {
  // keep counts body bytes after the 4-byte length: cutShort("abcdef", 2) gives the length 6
  // followed only by "ab".
  return framed(body).substr(0, 4 + keep);
}

// A request has arrived once its first bytes have and the wire is quiet again.
bool ScriptedPeer::awaitRequest(TcpSocket& client) {
  char byte;
  while (!stop_) {
    // Waiting in 100 ms steps lets a stop_ set by the destructor be seen soon. Any error other
    // than a timeout means the client is gone.
    if (client.readExact(&byte, 1, 100ms)) break;
    if (client.errorCode() != TcpSocket::TimedOut) return false;
  }
  if (stop_) return false;
  // A request sent in several writes is swallowed whole here, so it counts once.
  while (client.readExact(&byte, 1, 50ms)) {
  }
  ++requests_;
  return true;
}

bool ScriptedPeer::waitUntilPlayedOut(std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  return playedOut_.wait_for(lock, deadline, [this] { return finished_; });
}

void ScriptedPeer::serve() {
  for (const Script& script : scripts_) {
    std::unique_ptr<TcpSocket> client = listener_.accept();
    if (!client) break;
    play(script, *client);
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  playedOut_.notify_all();
}

void ScriptedPeer::play(const Script& script, TcpSocket& client) {
  for (const std::string& reply : script.replies) {
    if (!awaitRequest(client)) return;
    // An empty reply sends nothing but still uses up one request.
    if (!reply.empty() && !client.writeAll(reply.data(), reply.size())) return;
  }
  if (script.end == End::Close) {
    client.close();
    return;
  }
  char byte;
  while (!stop_) {
    if (client.readExact(&byte, 1, 50ms)) {
      std::lock_guard lock(mutex_);
      after_ += byte;
    } else if (client.errorCode() != TcpSocket::TimedOut) {
      return;
    }
  }
}

}  // namespace clienttest
