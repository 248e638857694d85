#include "server/handlers/command_table.h"

#include "server/handlers/list/list_handler.h"
#include "server/handlers/records/insert_handler.h"
#include "server/handlers/records/record_handlers.h"
#include "server/handlers/session/session_handlers.h"
#include "shared/protocol/connection.h"

CommandHandler requiresSession(CommandHandler handler) {
  return [handler = std::move(handler)](WWWconnection& con) { return con.userData.has_value() && handler(con); };
}

CommandTable makeCommandTable() {
  CommandTable table;
  table[command::clientProgram] = sendClientProgram;
  table[command::login] = handleLogin;
  table[command::latestBackup] = sendLatestBackup;
  table[command::get] = requiresSession(handleGet);
  table[command::insert] = requiresSession(handleInsert);
  table[command::update] = requiresSession(handleUpdate);
  table[command::remove] = requiresSession(handleDelete);
  table[command::list] = requiresSession(handleList);
  table[command::keepAlive] = handleKeepAlive;
  table[command::logout] = handleLogout;
  return table;
}
