#include "server/handlers/session/worker_database.h"

#include "server/database/tolvar_database.h"

dbDatabase& attachedDatabase() {
  dbDatabase* database = dbDatabase::threadDatabase();
  if (!database) throw dbException(dbException::NotAttached, "the thread is not attached to a database");
  return *database;
}

tolvarDatabase& workerDatabase() {
  auto* database = dynamic_cast<tolvarDatabase*>(&attachedDatabase());
  if (!database || database->rootPath().empty())
    throw dbException(dbException::NotAttached, "the thread is not attached to the server database");
  return *database;
}
