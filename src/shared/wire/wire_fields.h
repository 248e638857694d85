#pragma once
// Field encodings shared by the record readers and writers: a date travels as
// its stamp (-1 null), a reference as its oid (0 null), a text as its Big5
// bytes and one NUL.
#include <string>

#include "db/datetime.h"
#include "db/reference.h"
#include "shared/protocol/connection.h"

namespace wire {

inline void writeDate(dbDateTime date, WWWconnection& con) { con.writeInt32(date.stamp); }
inline dbDateTime readDate(WWWconnection& con) { return dbDateTime(con.readInt32()); }

template <class T> void writeReference(dbReference<T> ref, WWWconnection& con) { con.writeInt32(ref.getOid()); }
template <class T> void readReference(dbReference<T>& ref, WWWconnection& con) { ref = dbReference<T>(con.readInt32()); }

inline void writeText(const std::string& text, WWWconnection& con) { con.writeString(std::string_view(text)); }
// The text is copied out of the message, so it outlives the next message.
inline std::string readText(WWWconnection& con) { return con.readString(); }

}  // namespace wire
