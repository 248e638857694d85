/*
 * Encodes and decodes the archive's basic values over a standard stream. Writer emits 32-bit
 * integers low byte first, raw bytes and length-prefixed texts, and counts its position in the
 * current volume. Reader reads the same values back and turns every short read into a ReadError
 * instead of returning partial data. A failed write throws WriteError.
 */
#include "server/backup/archive_io.h"

#include <algorithm>
#include <array>

namespace archive {

namespace {

// Reads grow their result by at most this much at a time, so a damaged length costs memory only
// for bytes the stream really delivers.
constexpr std::int64_t kReadPiece = 65536;

}  // namespace

void Writer::writeInt32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const std::array<char, 4> bytes {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                                   static_cast<char>((bits >> 16) & 0xFF),
                                   static_cast<char>((bits >> 24) & 0xFF)};
  writeBytes(std::string_view(bytes.data(), bytes.size()));
}

void Writer::writeBytes(std::string_view bytes) {
  if (stream_ == nullptr || !stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw WriteError("archive write failed");
  // The position counts only bytes whose write succeeded; a throwing write leaves it unchanged.
  position_ += static_cast<std::int64_t>(bytes.size());
}

void Writer::writeText(std::string_view text) {
  writeInt32(static_cast<std::int32_t>(text.size()));
  writeBytes(text);
}

std::int32_t Reader::readInt32() {
  const std::string bytes = readBytes(4);
  std::uint32_t bits = 0;
  // Bytes are folded in from the last one down, so the first byte read ends up lowest: bytes 01 00
  // 00 00 give 1.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(bits);
}

std::string Reader::readBytes(std::int64_t count) {
  if (count < 0 || stream_ == nullptr) throw ReadError("negative length");
  std::string bytes;
  while (static_cast<std::int64_t>(bytes.size()) < count) {
    const std::int64_t piece = std::min(kReadPiece, count - static_cast<std::int64_t>(bytes.size()));
    const std::size_t start = bytes.size();
    bytes.resize(start + static_cast<std::size_t>(piece));
    stream_->read(bytes.data() + start, static_cast<std::streamsize>(piece));
    // A gcount below the piece means the stream ended or failed; the bytes read so far are dropped
    // with the throw.
    if (stream_->gcount() != piece) throw ReadError("archive ends early");
  }
  return bytes;
}

void Reader::skip(std::int64_t count) {
  std::array<char, 4096> sink {};
  while (count > 0) {
    const std::int64_t piece = std::min<std::int64_t>(count, static_cast<std::int64_t>(sink.size()));
    stream_->read(sink.data(), static_cast<std::streamsize>(piece));
    if (stream_->gcount() != piece) throw ReadError("archive ends early");
    count -= piece;
  }
}

std::string Reader::readText() { return readBytes(readInt32()); }

}  // namespace archive
