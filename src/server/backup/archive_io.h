#pragma once
// Exact reads and writes of the archive's integers, texts and bytes. Every
// failure throws, so a short read can never be taken for data.
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace archive {

// The archive could not be read: it ended early or holds a value no archive has.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A file being restored could not be created or written.
struct TargetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A file being archived could not be read.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The archive could not be written.
struct WriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Writer {
 public:
  void attach(std::ostream* stream) { stream_ = stream; position_ = 0; }
  void writeInt32(std::int32_t value);
  void writeBytes(std::string_view bytes);
  // A length-prefixed text.
  void writeText(std::string_view text);
  // Bytes written since attach: the position in the current volume.
  std::int64_t position() const { return position_; }

 private:
  std::ostream* stream_ = nullptr;
  std::int64_t position_ = 0;
};

class Reader {
 public:
  explicit Reader(std::istream* stream = nullptr) : stream_(stream) {}
  void attach(std::istream* stream) { stream_ = stream; }
  std::int32_t readInt32();
  // Exactly `count` bytes; memory grows only as the bytes arrive, so a huge
  // length in a damaged archive fails as a short read.
  std::string readBytes(std::int64_t count);
  void skip(std::int64_t count);
  // A length-prefixed text; a negative length is a read error.
  std::string readText();

 private:
  std::istream* stream_ = nullptr;
};

}  // namespace archive
