#pragma once
// A fake server for the one thing a real one cannot be made to do on cue:
// answer with a broken reply. It accepts connections on a loopback port, one
// script each, in turn: each request gets the script's next bytes; right
// after the last the peer closes, or stalls (reads on, answers nothing more)
// until the client goes and the next connection's script starts. What the
// client sends after a script ran out is kept, to show it sent nothing more.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/tcp_socket.h"
#include "shared/protocol/connection.h"

namespace clienttest {

class ScriptedPeer {
 public:
  enum class End { Stall, Close };
  struct Script {
    std::vector<std::string> replies;
    End end;
  };

  ScriptedPeer(std::vector<std::string> replies, End end);
  explicit ScriptedPeer(std::vector<Script> scripts);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // The transfer limit for a session on the peer: its answers come once the
  // wire has been quiet a moment, in time under this limit on a loaded
  // machine too, and a stall still ends the test soon.
  static constexpr std::chrono::milliseconds transferLimit{2000};

  int port() const { return port_; }
  // The number of requests the peer has seen (answered or not).
  int requestsSeen() const { return requests_; }
  // Bytes that arrived after the script ran out.
  std::string receivedAfterScript();
  // Waits until every script has played and its client has gone: a stalling
  // script reads on until the client closes, so by then everything the
  // client sent has been seen. False when the deadline passes first.
  bool waitUntilPlayedOut(std::chrono::milliseconds deadline = std::chrono::seconds(30));

  // A framed reply: the 4-byte length, then these bytes.
  static std::string framed(const std::string& body);
  static std::string int32(int32_t value);
  // The first bytes of a framed reply that promises more than it holds.
  static std::string cutShort(const std::string& body, std::size_t keep);
  // A framed reply written by the shared wire writers.
  template <class Write>
  static std::string written(Write write) {
    WWWconnection con;
    write(con);
    return framed(std::string(con.outputData(), con.outputUsed()));
  }

 private:
  void serve();
  void play(const Script& script, TcpSocket& client);
  bool awaitRequest(TcpSocket& client);

  std::vector<Script> scripts_;
  TcpSocket listener_;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable playedOut_;
  bool finished_ = false;
  std::string after_;
  std::thread thread_;
};

}  // namespace clienttest
