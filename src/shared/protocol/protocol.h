#pragma once
// The vocabulary both programs share: the command numbers a client sends,
// the protocol version of login, and the statuses that open the replies.
// Every request and reply layout is written and read in src/shared/wire.
#include <cstdint>

// Clients of another protocol version are refused at login.
inline constexpr int32_t protocolVersion = 30;

// The command index that opens every request.
namespace command {
inline constexpr int32_t clientProgram = 0;  // the client program file, raw reply
inline constexpr int32_t login = 1;          // protocol version, disk number, id, password
inline constexpr int32_t latestBackup = 2;   // the newest automatic backup archive, raw reply
// 3 and 4 are kept free: no client sends them.
inline constexpr int32_t get = 5;
inline constexpr int32_t insert = 6;
inline constexpr int32_t update = 7;
inline constexpr int32_t remove = 8;         // deletes one record
inline constexpr int32_t list = 9;
inline constexpr int32_t keepAlive = 10;     // one text, no reply
inline constexpr int32_t logout = 11;        // no reply; ends the session and the connection
// The size of the server's command table.
inline constexpr int32_t count = 12;

// Whether a request of this command carries a body (its length, then its
// bytes) after the index. The downloads and logout are the index alone.
constexpr bool hasBody(int32_t index) {
  return index == login || (index >= get && index <= keepAlive);
}
}  // namespace command

// The status that opens every reply of get, insert, update and delete (an
// insert that succeeds replies the new oid instead).
namespace reply {
inline constexpr int32_t done = -1;      // done; a get's record follows
inline constexpr int32_t refused = -2;   // not found, refused by a table rule, or not the sender
inline constexpr int32_t conflict = -3;  // the version sent is not the stored one
inline constexpr int32_t missing = -4;   // update only: no row to change
// Refused because the session's employee lacks the right to write the table
// (write_rights). Below -1 like every refusal, so a client that knows only
// -2 still reads it as refused.
inline constexpr int32_t noRight = -5;
}  // namespace reply

// Login replies besides the employee's oid.
namespace loginReply {
inline constexpr int32_t refused = -2;
inline constexpr int32_t wrongVersion = -3;
}  // namespace loginReply
