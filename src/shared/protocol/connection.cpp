/*
 * Frames messages over one TCP socket. The write methods append little-endian values to a growing
 * output buffer that sendCommand or flushOutput frame, send and empty. readMessage fills the input
 * buffer with one framed body, which the read methods consume through a cursor. Framing problems
 * raise dbException with code 0 through framingError; readMessage and sendAndClearOutput catch
 * them and return false. Bodies above pieceSize travel in pieces, each acknowledged by one byte,
 * and trimBuffers, called between messages, shrinks buffers grown past keptBufferSize.
 */
#include "shared/protocol/connection.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "db/exception.h"

namespace {

[[noreturn]] void framingError(const char* what) { throw dbException(0, what); }

// Buffers grow to the larger of twice their capacity and what is needed, and
// never shrink; storage is one byte more than the capacity.
void growBuffer(std::unique_ptr<char[]>& buffer, uint32_t& capacity, uint32_t keep, std::size_t need) {
  // Checked before any allocation, so an oversized need never allocates.
  if (need > WWWconnection::maxMessageLength) framingError("message too long");
  if (need < capacity) return;
  // With capacity 4096, a need of 5000 gives 8192 and a need of 20000 gives 20000; only the first
  // keep bytes are copied over.
  const auto grown = static_cast<uint32_t>(std::max<std::size_t>(2 * std::size_t{capacity}, need));
  auto larger = std::make_unique<char[]>(std::size_t{grown} + 1);
  std::memcpy(larger.get(), buffer.get(), keep);
  buffer = std::move(larger);
  capacity = grown;
}

template <class T> void storeLittleEndian(char* to, T value) {
  // Converting to unsigned makes the shifts well defined for negatives: -2 as int32_t stores FE FF
  // FF FF.
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) to[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

template <class T> T loadLittleEndian(const char* from) {
  std::make_unsigned_t<T> bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // Each byte goes through unsigned char so bytes above 0x7F are not sign-extended into the
    // higher bits.
    bits |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(from[i])) << (8 * i);
  }
  return static_cast<T>(bits);
}

}  // namespace

WWWconnection::WWWconnection()
    : input_(std::make_unique<char[]>(initialBufferSize + 1)),
      output_(std::make_unique<char[]>(initialBufferSize + 1)) {}

WWWconnection::~WWWconnection() = default;

void WWWconnection::reset() {
  outputUsed_ = 0;
  readCursor_ = 0;
  messageReadSinceReset_ = false;
  inputFailed_ = false;
  loggableEnd_ = UINT32_MAX;
  inputDeadline.reset();
}

void WWWconnection::trimBuffers() {
  // The input is replaced without copying, so the current message and any readString pointers into
  // it are lost; length and cursor go to zero to match.
  if (inputCapacity_ > keptBufferSize) {
    input_ = std::make_unique<char[]>(initialBufferSize + 1);
    inputCapacity_ = initialBufferSize;
    messageLength_ = 0;
    readCursor_ = 0;
  }
  // Output is only replaced when empty, so a body being built is kept.
  if (outputCapacity_ > keptBufferSize && outputUsed_ == 0) {
    output_ = std::make_unique<char[]>(initialBufferSize + 1);
    outputCapacity_ = initialBufferSize;
  }
}

// ---- output ----

char* WWWconnection::extendBuffer(std::size_t count) {
  // Growth may move the buffer, so callers save the old outputUsed_ as their offset and add it to
  // the returned base instead of keeping earlier pointers.
  const std::size_t need = std::size_t{outputUsed_} + count;
  growBuffer(output_, outputCapacity_, outputUsed_, need);
  outputUsed_ = static_cast<uint32_t>(need);
  return output_.get();
}

char* WWWconnection::append(const void* bytes, std::size_t count) {
  const uint32_t at = outputUsed_;
  char* start = extendBuffer(count);
  if (count > 0) std::memcpy(start + at, bytes, count);
  return start;
}

void WWWconnection::writeBytes(const void* bytes, std::size_t count) { append(bytes, count); }

void WWWconnection::appendString(const char* text) {
  if (text == nullptr) text = "";
  append(text, std::strlen(text) + 1);
}

void WWWconnection::writeString(const char* text) { appendString(text); }

void WWWconnection::writeString(std::string_view text) {
  // Cut at the first NUL so the peer's readString ends with this text: "ab\0cd" goes out as
  // "ab\0".
  text = text.substr(0, text.find('\0'));
  const uint32_t at = outputUsed_;
  char* start = extendBuffer(text.size() + 1);
  // An empty view may have no data at all, and memcpy must not be given null.
  if (!text.empty()) std::memcpy(start + at, text.data(), text.size());
  start[at + text.size()] = '\0';
}

void WWWconnection::writeInt32(int32_t value) {
  const uint32_t at = outputUsed_;
  storeLittleEndian(extendBuffer(4) + at, value);
}

void WWWconnection::writeInt16(int16_t value) {
  const uint32_t at = outputUsed_;
  storeLittleEndian(extendBuffer(2) + at, value);
}

void WWWconnection::writeInt8(int8_t value) { writeUInt8(static_cast<uint8_t>(value)); }

void WWWconnection::writeUInt8(uint8_t value) { append(&value, 1); }

void WWWconnection::writeFloat(float value) { writeInt32(std::bit_cast<int32_t>(value)); }

// ---- input ----

void WWWconnection::checkReadable(std::size_t count) const {
  // Compares with the bytes left instead of adding count to the cursor, so a huge count cannot
  // wrap round.
  if (count > messageLength_ - readCursor_) framingError("read past the end of the message");
}

std::size_t WWWconnection::readBytes(void* destination, std::size_t count) {
  checkReadable(count);
  if (count > 0) std::memcpy(destination, input_.get() + readCursor_, count);
  readCursor_ += static_cast<uint32_t>(count);
  return count;
}

const char* WWWconnection::readString() {
  const char* start = input_.get() + readCursor_;
  // Only the rest of the message is searched, so a text without its NUL raises instead of reading
  // past it.
  const auto* end = static_cast<const char*>(std::memchr(start, '\0', messageLength_ - readCursor_));
  if (end == nullptr) framingError("text not terminated within the message");
  readCursor_ += static_cast<uint32_t>(end - start + 1);
  return start;
}

int32_t WWWconnection::readInt32() {
  checkReadable(4);
  // The cursor moves only after checkReadable passed, so a failed read leaves it in place.
  readCursor_ += 4;
  return loadLittleEndian<int32_t>(input_.get() + readCursor_ - 4);
}

int16_t WWWconnection::readInt16() {
  checkReadable(2);
  readCursor_ += 2;
  return loadLittleEndian<int16_t>(input_.get() + readCursor_ - 2);
}

int8_t WWWconnection::readInt8() { return static_cast<int8_t>(readUInt8()); }

uint8_t WWWconnection::readUInt8() {
  uint8_t value;
  readBytes(&value, 1);
  return value;
}

float WWWconnection::readFloat() { return std::bit_cast<float>(readInt32()); }

char* WWWconnection::reserveInput(std::size_t count) {
  const std::size_t need = std::size_t{readCursor_} + count;
  // The bytes before the cursor are kept on growth; readMessage calls this with the cursor at
  // zero, so nothing old is copied.
  growBuffer(input_, inputCapacity_, readCursor_, need);
  readCursor_ = static_cast<uint32_t>(need);
  return input_.get();
}

bool WWWconnection::readMessage() {
  try {
    char header[4];
    receiveBytes(header, 4);
    const auto length = loadLittleEndian<int32_t>(header);
    // Checked before reserveInput allocates; a negative int32 would otherwise turn into a huge
    // unsigned size.
    if (length < 0 || static_cast<uint32_t>(length) > maxMessageLength) framingError("bad message length");
    // Cleared first so reserveInput sizes the buffer from its start and copies nothing of the old
    // message, which is being overwritten.
    messageLength_ = 0;
    readCursor_ = 0;
    reserveInput(static_cast<uint32_t>(length));
    receiveBytes(input_.get(), length);
    messageLength_ = static_cast<uint32_t>(length);
    // Undoes the cursor move of reserveInput so reading starts at the body's first byte.
    readCursor_ = 0;
    loggableEnd_ = UINT32_MAX;
    messageReadSinceReset_ = true;
    return true;
  } catch (...) {
    storeDisconnectedReply();
    return false;
  }
}

// A caller that goes on reading after a failed read finds the status -2 and
// the reason, as if the peer had sent them.
void WWWconnection::storeDisconnectedReply() {
  const std::size_t textSize = std::strlen(disconnectedText) + 1;
  // Fits without growth: the input is never smaller than initialBufferSize, far more than the
  // status and the text.
  storeLittleEndian<int32_t>(input_.get(), -2);
  std::memcpy(input_.get() + 4, disconnectedText, textSize);
  messageLength_ = static_cast<uint32_t>(4 + textSize);
  readCursor_ = 0;
  messageReadSinceReset_ = false;
  inputFailed_ = true;
}

// ---- transfer ----

TcpSocket& WWWconnection::socket() {
  if (!sock || !sock->isOpen()) framingError("no connection");
  return *sock;
}

bool WWWconnection::readExact(TcpSocket& socket, void* destination, std::size_t count) {
  return socket.readExact(destination, count, transferTimeLimit);
}

bool WWWconnection::readInputExact(TcpSocket& from, void* destination, std::size_t count) const {
  if (!inputDeadline) return readExact(from, destination, count);
  // Time left to the deadline, clamped to zero once it has passed and to transferTimeLimit at
  // most; 500 ms left gives this read 500 ms.
  const auto left = std::chrono::duration_cast<TcpSocket::Duration>(*inputDeadline - std::chrono::steady_clock::now());
  const TcpSocket::Duration limit = std::clamp<TcpSocket::Duration>(left, TcpSocket::Duration::zero(), transferTimeLimit);
  return from.readExact(destination, count, limit);
}

bool WWWconnection::sendBytes(const void* bytes, int32_t count) {
  if (count < 0) framingError("negative byte count");
  TcpSocket& to = socket();
  const auto* next = static_cast<const char*>(bytes);
  auto left = static_cast<uint32_t>(count);
  // Up to pieceSize goes in one write with no acknowledgement; receiveBytes uses the same
  // threshold, so both sides agree.
  if (left <= pieceSize) {
    if (!to.writeAll(next, left)) framingError("send failed");
    return true;
  }
  while (left > 0) {
    // 150,000 bytes go as 65,536, 65,536 and 18,928, each followed by waiting for the one-byte
    // acknowledgement.
    const uint32_t piece = std::min(left, pieceSize);
    char acknowledgement;
    if (!to.writeAll(next, piece) || !readExact(to, &acknowledgement, 1)) framingError("send failed");
    next += piece;
    left -= piece;
  }
  return true;
}

bool WWWconnection::receiveBytes(void* destination, int32_t count) {
  if (count < 0) framingError("negative byte count");
  TcpSocket& from = socket();
  auto* next = static_cast<char*>(destination);
  auto left = static_cast<uint32_t>(count);
  if (left <= pieceSize) {
    if (!readInputExact(from, next, left)) framingError("receive failed");
    return true;
  }
  static constexpr char acknowledgement = 0x01;
  while (left > 0) {
    const uint32_t piece = std::min(left, pieceSize);
    if (!readInputExact(from, next, piece) || !from.writeAll(&acknowledgement, 1)) framingError("receive failed");
    next += piece;
    left -= piece;
  }
  return true;
}

bool WWWconnection::sendString(const char* text) {
  if (!socket().writeString(text, TcpSocket::noTimeLimit)) framingError("send failed");
  return true;
}

// Sends the optional command index, then the output as one framed body. A
// body that needs no acknowledgements goes in a single write together with
// its header; the bytes on the wire are the same either way.
void WWWconnection::sendFramedOutput(const int32_t* command) {
  char header[8];
  // Up to two int32 fields: the command index when given, then the body length when the body is
  // not empty.
  std::size_t headerSize = 0;
  if (command != nullptr) {
    storeLittleEndian(header, *command);
    headerSize = 4;
  }
  if (outputUsed_ > 0) {
    storeLittleEndian(header + headerSize, static_cast<int32_t>(outputUsed_));
    headerSize += 4;
  }
  if (outputUsed_ <= pieceSize) {
    if (!socket().writeAll({{header, headerSize}, {output_.get(), outputUsed_}})) framingError("send failed");
    return;
  }
  // Above pieceSize the header of at most 8 bytes goes unacknowledged, then the body goes in
  // acknowledged pieces.
  sendBytes(header, static_cast<int32_t>(headerSize));
  sendBytes(output_.get(), static_cast<int32_t>(outputUsed_));
}

// Never leaves a failed body behind to be sent with the next request.
bool WWWconnection::sendAndClearOutput(const int32_t* command) {
  bool sent = true;
  try {
    sendFramedOutput(command);
  } catch (...) {
    sent = false;
  }
  outputUsed_ = 0;
  return sent;
}

// An empty output with no command sends nothing and counts as sent.
bool WWWconnection::flushOutput() { return outputUsed_ == 0 || sendAndClearOutput(nullptr); }

bool WWWconnection::sendCommand(int32_t command) { return sendAndClearOutput(&command); }
