#pragma once
// Every table rule decides on what it reads, and the handler then writes on
// that decision. Unless the read and the write happen in one write transaction
// another command could slip in between (a second row with the same name, the
// same generated id, a property naming a category being deleted). The layer
// serialises write transactions, so a rule that reads inside one sees every
// row any other command could still add.
#include "db/database.h"

// The calling thread's database, after checking that it has a write
// transaction open (begun with dbExclusiveLock). Otherwise raises dbException
// (LockError): calling a rule outside one is a programming error.
dbDatabase& requireWriteTransaction(const char* rule);
