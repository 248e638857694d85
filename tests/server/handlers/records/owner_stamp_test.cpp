// The owner check and stamp on a connection where no one is logged in: the
// serve loop never lets such a request through, but the stamp must not
// name a null employee if one ever arrives.
#include "db/exception.h"
#include "record_samples.h"
#include "records_fixture.h"
#include "server/handlers/records/owner_stamp.h"

namespace records_test {
namespace {

class OwnerStamp : public RecordCommands {
 protected:
  void SetUp() override {
    RecordCommands::SetUp();
    property = seed->add(sampleProperty("1"));
    db.beginTransaction(dbExclusiveLock);
  }
  void TearDown() override {
    db.rollback();
    RecordCommands::TearDown();
  }
  oid_t property = 0;
  WWWconnection con;
};

TEST_F(OwnerStamp, CheckWithoutASessionRefuses) {
  OwnerProperty owner;
  EXPECT_EQ(owner.check(con, property, 7), -2);
  EXPECT_THROW(owner.row(), dbException);
}

TEST_F(OwnerStamp, StampWithoutASessionRaisesBeforeWriting) {
  con.userData = adminOid();
  OwnerProperty owner;
  ASSERT_EQ(owner.check(con, property, 7), -1);
  con.userData.reset();
  EXPECT_THROW(owner.stamp(con), dbException);
  db.commit();
  EXPECT_EQ(seed->get<Property>(property).version, 7);
  EXPECT_EQ(seed->get<Property>(property).lastUpdate.stamp, 1000);
  db.beginTransaction(dbExclusiveLock);
}

TEST_F(OwnerStamp, VersionWrapsAndOnlyEqualityCounts) {
  db.rollback();
  seed->change<Property>(property, [](Property& p) { p.version = 255; });
  db.beginTransaction(dbExclusiveLock);
  con.userData = adminOid();
  OwnerProperty owner;
  EXPECT_EQ(owner.check(con, property, 254), -3);
  ASSERT_EQ(owner.check(con, property, 255), -1);
  owner.stamp(con);
  db.commit();
  EXPECT_EQ(seed->get<Property>(property).version, 0);
  db.beginTransaction(dbExclusiveLock);
}

}  // namespace
}  // namespace records_test
