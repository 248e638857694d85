/*
 * Fails with NotAttached when the attached database is not the server's kind or has no working
 * folder.
 */
#include "server/handlers/session/worker_database.h"

#include "server/database/tolvar_database.h"

tolvarDatabase& workerDatabase() {
  auto* database = dynamic_cast<tolvarDatabase*>(&dbDatabase::attachedDatabase());
  if (!database || database->rootPath().empty())
    throw dbException(dbException::NotAttached, "the thread is not attached to the server database");
  return *database;
}
