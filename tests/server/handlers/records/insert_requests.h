#pragma once
// The client's side of the insert command: the table name, then what the
// table needs, written with the same wire helpers the client uses.
#include <cstdint>
#include <ctime>
#include <string_view>

#include "record_request_writers.h"
#include "shared/protocol/connection.h"

namespace records_test {

// Starts an insert request for this table name.
inline WWWconnection& insertRequest(WWWconnection& con, std::string_view table) {
  con.writeString(table);
  return con;
}

// Sends the insert built in the output and answers the reply (a new oid or a
// status), or noReply when the server closed the connection instead.
inline int32_t insertReply(WWWconnection& con) {
  return con.sendCommand(command::insert) && con.readMessage() ? con.readInt32() : noReply;
}

inline int32_t now() { return static_cast<int32_t>(std::time(nullptr)); }

}  // namespace records_test
