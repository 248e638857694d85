#pragma once
// One request of a connection without a session, gathered by the accepting
// side as its bytes arrive, until it is whole: the command index and, for a
// command with a body, the body's length and the body. It asks for no byte
// beyond the request, so whatever the peer sends after it stays unread.
#include <cstddef>
#include <cstdint>
#include <string>

class IncomingRequest {
 public:
  enum class State { Incomplete, Whole, Refused };
  // Tells whether a request of a command index carries a body.
  using BodyRule = bool (*)(int32_t command);
  // A connection without a session only logs in, keeps alive or asks for a
  // download: a longer body (which would need acknowledged pieces) is refused.
  static constexpr uint32_t maxBodyLength = 65536;

  explicit IncomingRequest(BodyRule hasBody) : hasBody_(hasBody) {}

  // How many more bytes the request needs now; 0 once it is whole or refused.
  std::size_t wanted() const;
  // Takes bytes read from the connection, at most wanted() of them.
  void take(const char* bytes, std::size_t count);

  State state() const { return state_; }
  bool indexHasArrived() const { return bytes_.size() >= 4; }
  // The command index, once it has arrived.
  int32_t command() const;
  // Every byte of the request, as it came.
  const std::string& bytes() const { return bytes_; }

 private:
  int32_t wordAt(std::size_t offset) const;

  BodyRule hasBody_;
  std::string bytes_;
  std::size_t needed_ = 4;  // the request's length, as far as known yet
  State state_ = State::Incomplete;
};
