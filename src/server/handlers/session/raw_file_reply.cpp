/*
 * Writes the raw file reply. sendSize encodes the length low byte first, sendHeader adds the name,
 * and the two senders stream the body in blocks of at most writeSize bytes. A zero size alone
 * means no file.
 */
#include "server/handlers/session/raw_file_reply.h"

#include <algorithm>
#include <array>

#include "shared/protocol/connection.h"

namespace {

constexpr std::size_t writeSize = 8192;

void sendSize(WWWconnection& con, uint32_t size) {
  // The size goes out little-endian: 300 is sent as 0x2C, 0x01, 0, 0.
  const std::array<unsigned char, 4> bytes{static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                           static_cast<unsigned char>(size >> 16),
                                           static_cast<unsigned char>(size >> 24)};
  con.sendBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void sendHeader(WWWconnection& con, const std::string& name, uint32_t size) {
  sendSize(con, size);
  con.sendString(name.c_str());
}

}  // namespace

void sendNoFile(WWWconnection& con) { sendSize(con, 0); }

void sendMemoryFile(WWWconnection& con, const std::string& name, std::string_view bytes) {
  // An empty or oversized file goes out as the bare zero size, with no name.
  if (bytes.empty() || bytes.size() > largestRawReply) return sendNoFile(con);
  sendHeader(con, name, static_cast<uint32_t>(bytes.size()));
  // 20000 bytes go out as 8192, 8192 and 3616.
  for (std::size_t sent = 0; sent < bytes.size(); sent += writeSize) {
    const std::size_t count = std::min(writeSize, bytes.size() - sent);
    con.sendBytes(bytes.data() + sent, static_cast<int32_t>(count));
  }
}

bool sendStreamFile(WWWconnection& con, const std::string& name, std::istream& bytes, uint32_t size) {
  if (size == 0) {
    sendNoFile(con);
    return true;
  }
  sendHeader(con, name, size);
  std::array<char, writeSize> block;
  for (uint32_t sent = 0; sent < size;) {
    const std::size_t wanted = std::min<std::size_t>(block.size(), size - sent);
    bytes.read(block.data(), static_cast<std::streamsize>(wanted));
    const auto got = static_cast<std::size_t>(bytes.gcount());
    // The header has already promised size bytes, so a stream that runs dry can only fail. A short
    // read is still sent, and the loop asks for the rest.
    if (got == 0) return false;
    con.sendBytes(block.data(), static_cast<int32_t>(got));
    sent += static_cast<uint32_t>(got);
  }
  return true;
}
