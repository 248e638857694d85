#pragma once
// The start-up work on the stored data, before the server serves anyone:
// the settings (created with the first administrator in a new database) and
// the data upgrades, committed together.
#include <cstdint>
#include <vector>

#include "shared/records/server_setup.h"

class dbDatabase;

struct StoredDataAtStart {
  ServerSetup settings;
  bool newDatabase = false;             // the first-run records were created
  std::vector<int16_t> upgradesApplied; // data upgrade steps run, in order
};

// In one write transaction of the calling thread: reads the settings, or
// creates the first-run records in a new database, applies the data upgrades
// and commits. When anything raises, the transaction is rolled back (nothing
// half-upgraded is stored) and the exception goes on to the caller.
StoredDataAtStart prepareStoredData(dbDatabase& db);
