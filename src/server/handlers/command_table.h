#pragma once
// The server's command table: every command a client sends, by index.
//   0 client program   1 login          2 latest backup   3, 4 not served
//   5 get              6 insert         7 update          8 delete
//   9 list            10 keep-alive    11 logout, also the end of every connection
// Commands 5 to 9 read or change records: without a logged-in session the
// connection is closed with no reply, as for an unknown command index.
#include "server/api/handler_table.h"
#include "server/handlers/session/handler_context.h"

// The handlers share the context, which must outlive the table.
CommandTable makeCommandTable(HandlerContext& context);

// Serves the handler only on a connection with a session; otherwise ends
// the connection without reading the request or replying.
CommandHandler requiresSession(CommandHandler handler);
