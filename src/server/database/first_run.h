#pragma once
// The records a new database starts with: the first administrator, who can
// then add every other employee, and the server settings.
#include <optional>

#include "shared/records/server_setup.h"

class dbDatabase;

// The settings of a new database: port 8001, automatic start, 32 rows per
// list page, two clients at a time, no heading, data version 0.
ServerSetup newDatabaseSettings();

// The stored settings row, or nothing in a new database.
std::optional<ServerSetup> readServerSettings(dbDatabase& db);

// Inserts the administrator "ADMIN" (default password, every right, any
// drive) and the new-database settings, in the calling thread's write
// transaction (begun when none is open). Returns the settings stored.
ServerSetup createFirstRunRecords(dbDatabase& db);
