#pragma once
// One chunk of a file becomes one block of an archive: a complete zlib stream
// of its own when that fits in a chunk's size, else the chunk as it is.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace archive {

struct CompressionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Block {
  std::int32_t length;  // > 0: compressed payload; < 0: stored payload of -length bytes
  std::string payload;
};

// `level` is zlib's (-1 default, 0 to 9). Throws CompressionError when zlib fails.
Block encodeChunk(std::string_view chunk, int level);
// The chunk a compressed payload holds; throws CompressionError when it is
// not one complete zlib stream of at most one chunk.
std::string inflateBlock(std::string_view payload);

}  // namespace archive
