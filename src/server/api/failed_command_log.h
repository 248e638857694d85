#pragma once
// The log of failed commands: one TolvarException row per command whose
// handler or commit raised.
#include <cstdint>

class dbDatabase;
class WWWconnection;

// Writes the row in a transaction of its own and commits it: the time, the
// command index, the request bytes the handler had consumed, and the text at
// the start of the request body (empty when the command read no body or the
// body holds no NUL). Never raises: a row that cannot be written is reported
// on standard error and rolled back.
void logFailedCommand(dbDatabase& db, int32_t command, const WWWconnection& con) noexcept;
