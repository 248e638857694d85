// Start-up on the stored data: a new database gets its first administrator
// and settings, a known one keeps its settings, and a failed upgrade leaves
// nothing behind.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "server/database/data_upgrades.h"
#include "server/database/stored_data_startup.h"
#include "stored_data_fixture.h"

namespace {

using StoredDataStartup = StoredDataTest;

// On an empty database prepareStoredData runs every upgrade step and stores one settings row with
// the defaults below at the current data version. It also seeds one ADMIN employee and ends with
// no transaction open, and the settings it returns match the stored row.
TEST_F(StoredDataStartup, ANewDatabaseGetsTheAdministratorAndTheDefaultSettings) {
  StoredDataAtStart start = prepareStoredData(db_);
  EXPECT_TRUE(start.newDatabase);
  EXPECT_FALSE(db_.inTransaction());
  EXPECT_EQ(start.upgradesApplied, dataUpgradeSteps());

  dbCursor<ServerSetup> setup(dbCursorViewOnly, &db_);
  ASSERT_EQ(setup.select(), 1);
  EXPECT_EQ(setup->port, 8001);
  EXPECT_TRUE(setup->autoStart);
  EXPECT_EQ(setup->maxCount, 32);
  EXPECT_EQ(setup->maxClient, 2);
  EXPECT_EQ(setup->heading, "");
  EXPECT_EQ(setup->dataVersion, currentDataVersion);
  EXPECT_EQ(start.settings.port, 8001);
  EXPECT_EQ(start.settings.maxClient, 2);

  dbCursor<Employee> admin(dbCursorViewOnly, &db_);
  ASSERT_EQ(admin.select(dbQuery("id = 'ADMIN'")), 1);
  EXPECT_EQ(admin->name, "Adminstrator");
  EXPECT_EQ(admin->password, "QARVO");
  EXPECT_EQ(admin->permission, 0x1ffff);
  EXPECT_EQ(admin->hdsn, 0);
  // The employee's oid field holds its own object id.
  EXPECT_EQ(admin->oid, admin.currentOid());
  EXPECT_FALSE(admin->messageDate.isValid());
  // The new database has nothing the seeding steps would attach lookups to.
  EXPECT_EQ(count<Type>(), 0);
  EXPECT_EQ(count<District>(), 0);
}

// Starting twice neither reruns upgrades nor adds a second administrator or settings row.
TEST_F(StoredDataStartup, ASecondStartFindsTheSettingsAndUpgradesNothing) {
  prepareStoredData(db_);
  StoredDataAtStart again = prepareStoredData(db_);
  EXPECT_FALSE(again.newDatabase);
  EXPECT_TRUE(again.upgradesApplied.empty());
  EXPECT_EQ(count<Employee>(), 1);
  EXPECT_EQ(count<ServerSetup>(), 1);
}

// A settings row already at the current version is returned as stored, and no administrator is
// seeded, since seeding only happens for a new database.
TEST_F(StoredDataStartup, StoredSettingsAreTakenAsTheyAre) {
  storeSettingsAtVersion(currentDataVersion);
  StoredDataAtStart start = prepareStoredData(db_);
  EXPECT_FALSE(start.newDatabase);
  EXPECT_EQ(start.settings.port, 9100);
  EXPECT_FALSE(start.settings.autoStart);
  EXPECT_EQ(start.settings.maxCount, 20);
  EXPECT_EQ(start.settings.maxClient, 5);
  EXPECT_EQ(count<Employee>(), 0);
}

// The stored version 2 makes upgrade steps run, and the trigger makes the step that updates
// Property fail. Afterwards the version is still 2, no Type rows exist and the property is
// unchanged, so no step's writes outlast the failure.
TEST_F(StoredDataStartup, AnUpgradeThatFailsStoresNothingOfAnyStep) {
  storeSettingsAtVersion(2);
  auto flat = storeProperty(500, 400, 300, "T-1", "C-1");
  // The property table refuses every change, as a damaged file might.
  ASSERT_EQ(sqlite3_exec(db_.connection(),
                         "CREATE TRIGGER refuse BEFORE UPDATE ON Property BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The failure reaches the caller as a dbException, and no transaction is left open.
  EXPECT_THROW(prepareStoredData(db_), dbException);
  EXPECT_FALSE(db_.inTransaction());
  EXPECT_EQ(storedDataVersion(), 2);
  EXPECT_EQ(count<Type>(), 0);
  EXPECT_EQ(fetch(flat).tax_id, "T-1");
}

}  // namespace
