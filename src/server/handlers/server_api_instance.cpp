/*
 * Keeps one handler context and one connection server as function-local statics, each built on its
 * first call.
 */
#include "server/handlers/server_api_instance.h"

#include "server/api/tolvar_server_api.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/command_table.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"

HandlerContext& theHandlerContext() {
  static SessionRegistry logins;
  static ServerLog log;
  static HandlerContext context(logins, log);
  return context;
}

TolvarServerApi& theServerApi() {
  // The server's command table and its login pacing both come from that one context.
  static TolvarServerApi server(theDatabase(), makeCommandTable(theHandlerContext()),
                                &theHandlerContext().loginThrottle);
  return server;
}
