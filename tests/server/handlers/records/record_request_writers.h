#pragma once
// The client's side of the record commands: a request is the table name, the
// record's oid and whatever the table needs after it, written into the
// connection's output with the same wire helpers the client uses.
#include <cstdint>
#include <string_view>

#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_wire.h"

namespace records_test {

// Sent by nothing the server writes: a failed exchange.
constexpr int32_t noReply = 0x7fffffff;

inline void startRequest(WWWconnection& con, std::string_view table, oid_t oid) {
  con.writeString(table);
  con.writeInt32(oid);
}

// Sends the request built in the output and reads the reply.
inline bool exchange(WWWconnection& con, int32_t command) { return con.sendCommand(command) && con.readMessage(); }

// Sends the request and answers the reply's status.
inline int32_t statusOf(WWWconnection& con, int32_t command) {
  return exchange(con, command) ? con.readInt32() : noReply;
}

// True when the whole reply has been read.
inline bool replyReadWhole(const WWWconnection& con) { return con.readCursor() == con.messageLength(); }

// The record that follows in the reply.
template <class T>
T readReplyRecord(WWWconnection& con) {
  T record{};
  readRecord(record, con);
  return record;
}

}  // namespace records_test
