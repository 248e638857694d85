#pragma once
// The raw reply of the two file downloads, written straight on the socket:
// a 4-byte size; when it is not 0, the file name as a NUL-terminated text and
// that many bytes in writes of at most 8192 bytes. A failed write raises
// dbException.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

class WWWconnection;

// Sizes that do not fit the 4-byte size are not sent.
constexpr uint64_t largestRawReply = INT32_MAX;

void sendNoFile(WWWconnection& con);
void sendMemoryFile(WWWconnection& con, const std::string& name, std::string_view bytes);
// Sends size bytes of the stream. False when the stream ends before size
// bytes: the peer has been promised more than can be sent, so the caller
// ends the connection.
bool sendStreamFile(WWWconnection& con, const std::string& name, std::istream& bytes, uint32_t size);
