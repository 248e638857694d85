#pragma once
// WWWconnection: one client session's TCP connection with its framing. Both
// programs use it: on the server the input holds requests and the output
// builds replies; on the client it is the other way round.
//
// Wire: a request is the 4-byte command index, then, only when the body is
// not empty, the 4-byte body length and the body. A reply is the length and
// the body. Integers are little-endian; bodies above 65,536 bytes move in
// 65,536-byte pieces, each answered by the receiver with the byte 0x01.
//
// Helpers for record readers and writers (all little-endian on the wire):
//   writeInt32 / readInt32     4-byte integers, references (oid), date stamps
//   writeInt16 / readInt16     2-byte integers
//   writeInt8  / readInt8      1-byte integers; writeUInt8 / readUInt8 unsigned
//   writeFloat / readFloat     4-byte IEEE reals, bit for bit
//   writeString(text)          the text up to its first NUL, then one NUL;
//                              takes const char* (null: empty) or std::string_view
//   readString()               pointer into the input buffer, valid until the
//                              next message is read into this connection
//   writeBytes / readBytes     raw bytes
// Every read stays inside the current message: a read that would pass its
// end raises dbException (code 0) and leaves the read cursor where it was.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/tcp_socket.h"
#include "shared/protocol/string_arena.h"

class WWWconnection {
 public:
  static constexpr uint32_t initialBufferSize = 4096;
  // A body above this length is refused before anything is allocated.
  static constexpr uint32_t maxMessageLength = 64u << 20;
  // Larger transfers go in pieces of this size, each acknowledged.
  static constexpr uint32_t pieceSize = 65536;
  static constexpr std::chrono::seconds transferTimeLimit{180};
  static constexpr const char* disconnectedText = "Server disconnected.";

  WWWconnection();
  ~WWWconnection();
  WWWconnection(const WWWconnection&) = delete;
  WWWconnection& operator=(const WWWconnection&) = delete;

  // Session data: the logged-in employee's oid on the server, empty when no
  // one is logged in. Unused on the client.
  std::optional<int32_t> userData;
  // Texts that must outlive a message; nothing here uses it.
  tolvarBuffer arena;
  // The connection's socket. Not closed by reset(); whoever ends the
  // connection drops it.
  std::unique_ptr<TcpSocket> sock;
  // The peer's dotted IPv4 address, set by the server when serving starts.
  std::optional<std::string> peer;
  // Link of the worker pool's free and waiting lists.
  WWWconnection* next = nullptr;
  // A connection without a session must log in by then (the server sets it
  // at accept; no limit when empty). Kept across its requests.
  std::optional<std::chrono::steady_clock::time_point> loginDeadline;
  // The server's accepting side has already reserved this connection's turn
  // in its address's login pace; the login command takes it over.
  bool loginTurnReserved = false;
  // When set, a message read must have arrived whole by then, however its
  // pieces trickle in (a server gives each request the command time limit).
  // reset() clears it.
  std::optional<std::chrono::steady_clock::time_point> inputDeadline;

  // Empties the output and rewinds the read cursor; contents stay.
  void reset();
  const char* getPeer() const { return peer ? peer->c_str() : nullptr; }

  // Building the output.
  void writeBytes(const void* bytes, std::size_t count);
  void writeString(const char* text);
  void writeString(std::string_view text);
  void appendString(const char* text);
  char* append(const void* bytes, std::size_t count);
  // Grows the output when needed and counts count more bytes as used.
  char* extendBuffer(std::size_t count);
  void writeInt32(int32_t value);
  void writeInt16(int16_t value);
  void writeInt8(int8_t value);
  void writeUInt8(uint8_t value);
  void writeFloat(float value);

  // Reading the current message.
  std::size_t readBytes(void* destination, std::size_t count);
  const char* readString();
  int32_t readInt32();
  int16_t readInt16();
  int8_t readInt8();
  uint8_t readUInt8();
  float readFloat();

  // Reads one framed message into the input. On failure the input reads as
  // the reply status -2 followed by disconnectedText, and the result is false.
  bool readMessage();
  // Grows the input so that count more bytes fit at the read cursor, then
  // advances the cursor past them.
  char* reserveInput(std::size_t count);

  // Sends the output as one framed message. The output is empty afterwards,
  // whether the send worked or not.
  bool flushOutput();
  // Sends one request: the command index, then the output as its body.
  bool sendCommand(int32_t command);
  // Raw transfers, piecewise above pieceSize; failures raise dbException.
  bool sendBytes(const void* bytes, int32_t count);
  bool receiveBytes(void* destination, int32_t count);
  bool sendString(const char* text);
  // One read of exactly count bytes within transferTimeLimit.
  static bool readExact(TcpSocket& socket, void* destination, std::size_t count);
  // Largest capacity a buffer keeps between messages; a larger one gives its
  // memory back once the message that needed it has been served.
  static constexpr uint32_t keptBufferSize = 256u << 10;
  // Gives back the memory of a buffer grown above keptBufferSize; the
  // buffers start again at their initial size. Call between messages only:
  // texts read from the last message do not survive it.
  void trimBuffers();

  uint32_t outputUsed() const { return outputUsed_; }
  uint32_t outputCapacity() const { return outputCapacity_; }
  const char* outputData() const { return output_.get(); }
  uint32_t inputCapacity() const { return inputCapacity_; }
  uint32_t readCursor() const { return readCursor_; }
  uint32_t messageLength() const { return messageLength_; }
  const char* inputData() const { return input_.get(); }
  // A message arrived since the last reset() (the failed-command log uses it).
  bool messageReadSinceReset() const { return messageReadSinceReset_; }
  // A readMessage() since the last reset() failed: the peer or the wire broke.
  bool inputFailed() const { return inputFailed_; }
  // A secret (a password) comes next: what is read from here on never goes
  // into a log of the current message. loggableLength() is the part of the
  // message read so far that may be logged.
  void keepRestOutOfLog() { loggableEnd_ = std::min(loggableEnd_, readCursor_); }
  uint32_t loggableLength() const { return std::min(readCursor_, loggableEnd_); }

 private:
  void checkReadable(std::size_t count) const;
  void storeDisconnectedReply();
  void sendFramedOutput(const int32_t* command);
  // Sends the framed output and empties it, sent or not; false on failure.
  bool sendAndClearOutput(const int32_t* command);
  TcpSocket& socket();
  // One read of exactly count bytes of an incoming message: within
  // transferTimeLimit and, when one is set, by inputDeadline.
  bool readInputExact(TcpSocket& socket, void* destination, std::size_t count) const;

  std::unique_ptr<char[]> input_;
  uint32_t inputCapacity_ = initialBufferSize;
  uint32_t readCursor_ = 0;
  uint32_t messageLength_ = 0;
  std::unique_ptr<char[]> output_;
  uint32_t outputCapacity_ = initialBufferSize;
  uint32_t outputUsed_ = 0;
  bool messageReadSinceReset_ = false;
  bool inputFailed_ = false;
  uint32_t loggableEnd_ = UINT32_MAX;
};
