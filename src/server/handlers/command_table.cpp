/*
 * Builds the command table by binding each command index to its handler. The login, list and
 * logout handlers capture the shared context, and the commands that read or change records are
 * wrapped in requiresSession.
 */
#include "server/handlers/command_table.h"

#include "server/handlers/list/list_handler.h"
#include "server/handlers/records/insert_handler.h"
#include "server/handlers/records/record_handlers.h"
#include "server/handlers/session/session_handlers.h"
#include "shared/protocol/connection.h"

CommandHandler requiresSession(CommandHandler handler) {
  // Without userData the handler is never called and false is returned; false from either side
  // closes the connection.
  return [handler = std::move(handler)](WWWconnection& con) { return con.userData.has_value() && handler(con); };
}

CommandTable makeCommandTable(HandlerContext& context) {
  CommandTable table;
  table[command::clientProgram] = sendClientProgram;
  table[command::login] = [&context](WWWconnection& con) { return handleLogin(con, context); };
  table[command::latestBackup] = sendLatestBackup;
  table[command::get] = requiresSession(handleGet);
  table[command::insert] = requiresSession(handleInsert);
  table[command::update] = requiresSession(handleUpdate);
  table[command::remove] = requiresSession(handleDelete);
  table[command::list] = requiresSession([&context](WWWconnection& con) { return handleList(con, context); });
  table[command::keepAlive] = handleKeepAlive;
  // Logout has no session guard, because it also ends connections that never logged in.
  table[command::logout] = [&context](WWWconnection& con) { return handleLogout(con, context); };
  return table;
}
