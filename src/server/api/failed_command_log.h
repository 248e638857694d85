#pragma once
// The log of failed commands: one TolvarException row per command whose
// handler or commit raised.
#include <cstdint>

class dbDatabase;
class WWWconnection;

// At most this many request bytes are kept in a row, and this many bytes of
// the text at its start: a bad request of megabytes must not fill the disk.
constexpr uint32_t loggedBodyBytes = 4096;
constexpr uint32_t loggedTextBytes = 256;

// Writes the row in a transaction of its own and commits it: the time, the
// command index, the request bytes the handler had consumed (the first
// loggedBodyBytes of them; never a secret, see keepRestOutOfLog), the text at the start of the request body (empty
// when the command read no body or the body holds no NUL; cut at
// loggedTextBytes) and the body's whole length. Never raises: a row that
// cannot be written is reported on standard error and rolled back.
void logFailedCommand(dbDatabase& db, int32_t command, const WWWconnection& con) noexcept;
