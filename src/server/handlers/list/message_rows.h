#pragma once
// The rows of the message list: the messages, then who is online.
#include <string_view>

#include "server/handlers/list/referred_rows.h"
#include "shared/protocol/connection.h"

// A message's first line: the text up to and with its first line feed (so a
// line ended by CR LF keeps both), or the whole text when it has none.
std::string_view firstLine(std::string_view message);

// oid, date, sender's name, receiver's name ("所有" for everybody), first line.
void writeMessageRow(WWWconnection& con, oid_t oid, const EmpMsg& message, ReferredRows& referred);
