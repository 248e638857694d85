#pragma once
// The server settings row as the server window reads and changes it, each in
// a write transaction of its own (begun with dbExclusiveLock, so no worker's
// command runs between the read and the write). No transaction stays open
// while a dialog shows the settings. A database error rolls the transaction
// back and raises.
#include <functional>
#include <optional>

#include "shared/records/server_setup.h"

class dbDatabase;

// The stored settings, or nothing in a new database.
std::optional<ServerSetup> loadStoredSettings(dbDatabase& db);

struct SettingsChange {
  bool refused = false;               // the change said no: nothing was stored
  std::optional<ServerSetup> stored;  // the row as stored; nothing when there is no row
};

// Applies change to the stored row and stores it; change returns false to
// store nothing.
SettingsChange changeStoredSettings(dbDatabase& db, const std::function<bool(ServerSetup&)>& change);
