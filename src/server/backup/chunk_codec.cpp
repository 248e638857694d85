/*
 * Each chunk is compressed on its own with one deflate call into a buffer of kChunkSize bytes.
 * When zlib cannot finish within that buffer, the raw chunk is stored instead, and the sign of the
 * length tells the two cases apart. inflateBlock reverses a compressed payload into a buffer of
 * the same size.
 */
#include "server/backup/chunk_codec.h"

#include <zlib.h>

#include "server/backup/archive_format.h"

namespace archive {

namespace {

// zlib's input pointer is not const, and zlib only reads through it, so the cast drops const for
// that purpose alone.
Bytef* bytes(std::string_view data) { return reinterpret_cast<Bytef*>(const_cast<char*>(data.data())); }

}  // namespace

Block encodeChunk(std::string_view chunk, int level) {
  z_stream stream {};
  if (deflateInit(&stream, level) != Z_OK) throw CompressionError("deflateInit failed");
  std::string out(kChunkSize, '\0');
  stream.next_in = bytes(chunk);
  stream.avail_in = static_cast<uInt>(chunk.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  // The stream is ended before rc is examined, so its memory is released on every path.
  deflateEnd(&stream);
  if (rc == Z_STREAM_END) {
    out.resize(produced);
    return {static_cast<std::int32_t>(produced), std::move(out)};
  }
  // Z_OK or Z_BUF_ERROR: the compressed form does not fit, so store the chunk.
  if (rc == Z_OK || rc == Z_BUF_ERROR)
    return {-static_cast<std::int32_t>(chunk.size()), std::string(chunk)};
  throw CompressionError("deflate failed");
}

std::string inflateBlock(std::string_view payload) {
  z_stream stream {};
  if (inflateInit(&stream) != Z_OK) throw CompressionError("inflateInit failed");
  std::string out(kChunkSize, '\0');
  stream.next_in = bytes(payload);
  stream.avail_in = static_cast<uInt>(payload.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // Only Z_STREAM_END is accepted, so a truncated payload, or one that inflates to more than
  // kChunkSize bytes, throws.
  if (rc != Z_STREAM_END) throw CompressionError("inflate failed");
  out.resize(produced);
  return out;
}

}  // namespace archive
