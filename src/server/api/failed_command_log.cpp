/*
 * Turns a failed command into a TolvarException row and writes it in an exclusive transaction of
 * its own. describeFailure fills the row from the connection's input, and logFailedCommand catches
 * every exception so the caller's failure handling goes on.
 */
#include "server/api/failed_command_log.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>

#include "db/database.h"
#include "shared/protocol/connection.h"
#include "shared/records/tolvar_exception.h"

namespace {

TolvarException describeFailure(int32_t command, const WWWconnection& con) {
  TolvarException row;
  row.transDate = dbDateTime::current();
  row.command = command;
  if (!con.messageReadSinceReset()) return row;  // the failure came before any body
  const char* body = con.inputData();
  // The smallest of the bytes the handler consumed, the body length and loggedBodyBytes: 10000
  // consumed of a 6000-byte body keeps 4096.
  const uint32_t consumed = std::min({con.loggableLength(), con.messageLength(), loggedBodyBytes});
  row.errBuf = dbArray<int8_t>(reinterpret_cast<const int8_t*>(body), consumed);
  // The text runs to the first NUL within the body; with no NUL there, errMsg stays empty.
  if (const void* end = std::memchr(body, '\0', con.messageLength())) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - body);
    row.errMsg.assign(body, std::min<std::size_t>(length, loggedTextBytes));
  }
  row.bodyLength = static_cast<int32_t>(con.messageLength());
  return row;
}

}  // namespace

void logFailedCommand(dbDatabase& db, int32_t command, const WWWconnection& con) noexcept {
  try {
    TolvarException row = describeFailure(command, con);
    db.beginTransaction(dbExclusiveLock);
    db.insert(row);
    db.commit();
  } catch (const std::exception& e) {
    std::cerr << "failed command " << command << " could not be logged: " << e.what() << '\n';
    // Rolling back may raise as well; that is caught so nothing leaves the noexcept function.
    try {
      db.rollback();
    } catch (...) {
    }
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
  }
}
