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
  table[0] = sendClientProgram;
  table[1] = handleLogin;
  table[2] = sendLatestBackup;
  table[5] = requiresSession(handleGet);
  table[6] = requiresSession(handleInsert);
  table[7] = requiresSession(handleUpdate);
  table[8] = requiresSession(handleDelete);
  table[9] = requiresSession(handleList);
  table[10] = handleKeepAlive;
  table[endOfConnectionCommand] = handleLogout;
  return table;
}
