#include "server/handlers/server_api_instance.h"

#include "server/api/tolvar_server_api.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/command_table.h"

TolvarServerApi& theServerApi() {
  static TolvarServerApi server(theDatabase(), makeCommandTable());
  return server;
}
