/*
 * Grows a request in up to three steps. needed_ starts at the 4-byte index, becomes 8 when the
 * command carries a body, then 8 plus the body's length, and take() never keeps a byte beyond
 * needed_.
 */
#include "server/api/incoming_request.h"

#include <algorithm>

std::size_t IncomingRequest::wanted() const {
  return state_ == State::Incomplete ? needed_ - bytes_.size() : 0;
}

int32_t IncomingRequest::wordAt(std::size_t offset) const {
  const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes_[offset + i])); };
  // Words are little-endian: bytes 01 00 00 00 read as 1.
  return static_cast<int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

int32_t IncomingRequest::command() const { return indexHasArrived() ? wordAt(0) : -1; }

void IncomingRequest::take(const char* bytes, std::size_t count) {
  bytes_.append(bytes, std::min(count, wanted()));
  if (bytes_.size() < needed_) return;
  if (needed_ == 4) {
    if (!hasBody_(command())) {
      state_ = State::Whole;
      return;
    }
    needed_ = 8;  // the body's length comes next
    return;
  }
  if (needed_ == 8) {
    const int32_t length = wordAt(4);
    // A negative length or one above maxBodyLength refuses the request, and wanted() then asks for
    // nothing more.
    if (length < 0 || static_cast<uint32_t>(length) > maxBodyLength) {
      state_ = State::Refused;
      return;
    }
    needed_ = 8 + static_cast<std::size_t>(length);
    // A zero length makes the request whole at its 8 bytes.
    if (length > 0) return;
  }
  state_ = State::Whole;
}
