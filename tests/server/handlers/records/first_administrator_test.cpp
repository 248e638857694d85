// The first administrator, the one employee holding the two bits beyond the
// check list: no request gives or takes those bits, and only a first
// administrator changes that row; nobody removes it; it keeps its login
// right. The attacks it stops: a manager raised its own mask, set the
// administrator's password and cleared its login right; the administrator
// cleared its own login right and locked everybody out of it for good.
#include "insert_requests.h"
#include "record_request_writers.h"
#include "records_fixture.h"
#include "shared/records/permissions.h"

namespace records_test {
namespace {

class FirstAdministrator : public RecordCommands {
 protected:
  void SetUp() override {
    managerOid = addAgent("manager");
    seed->change<Employee>(managerOid, [](Employee& e) { e.permission = editablePermissions; });
    manager = connectAs(managerOid);
  }

  int32_t update(WWWconnection& con, const Employee& record) {
    startRequest(con, "Employee", record.oid);
    writeRecord(record, con);
    return statusOf(con, command::update);
  }
  int32_t remove(WWWconnection& con, oid_t oid) {
    startRequest(con, "Employee", oid);
    return statusOf(con, command::remove);
  }
  int32_t permissionOf(oid_t oid) { return seed->get<Employee>(oid).permission; }

  oid_t managerOid = 0;
  std::unique_ptr<WWWconnection> manager;
};

TEST_F(FirstAdministrator, ItsBitsAreNeitherGivenNorTakenOverTheWire) {
  // A new employee gets none, whoever adds it.
  for (WWWconnection* adding : {manager.get(), &admin()}) {
    Employee newcomer;
    newcomer.id = adding == manager.get() ? "NEW1" : "NEW2";
    newcomer.permission = -1;
    writeRecord(newcomer, insertRequest(*adding, "Employee"));
    const int32_t oid = insertReply(*adding);
    ASSERT_GT(oid, 0);
    EXPECT_EQ(permissionOf(oid), -1 & ~firstAdministratorBits);
  }

  // Changes keep them as stored: the manager's own mask, an agent's, the
  // administrator's own (the employee editor sends only 15 bits).
  const oid_t agent = addAgent("agent");
  struct Case {
    WWWconnection* asking;
    oid_t employee;
    int32_t sent;
    int32_t stored;
  };
  const Case cases[] = {
      {manager.get(), managerOid, firstAdministratorPermissions, editablePermissions},
      {manager.get(), agent, -1, -1 & ~firstAdministratorBits},
      {&admin(), agent, firstAdministratorPermissions, editablePermissions},
      {&admin(), adminOid(), editablePermissions, firstAdministratorPermissions},
      // Nor does it lose its login right: then nobody could give it back.
      {&admin(), adminOid(), editablePermissions & ~permLogin, firstAdministratorPermissions},
      {&admin(), adminOid(), permLogin, permLogin | firstAdministratorBits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "employee " << c.employee << " sent 0x" << std::hex << c.sent);
    Employee sent = seed->get<Employee>(c.employee);
    sent.permission = c.sent;
    ASSERT_EQ(update(*c.asking, sent), -1);
    EXPECT_EQ(permissionOf(c.employee), c.stored);
  }
  connectAs(adminOid());  // still logs in: connectAs checks the login
}

TEST_F(FirstAdministrator, ItsRowIsChangedOnlyByAFirstAdministratorAndNeverRemoved) {
  const Employee before = seed->get<Employee>(adminOid());
  Employee takeover = before;
  takeover.password = "MINE";
  takeover.permission = 0;
  EXPECT_EQ(update(*manager, takeover), reply::noRight);
  EXPECT_EQ(remove(*manager, adminOid()), -2);
  EXPECT_EQ(remove(admin(), adminOid()), -2);  // not even by itself
  const Employee stored = seed->get<Employee>(adminOid());
  EXPECT_EQ(stored.password, before.password);
  EXPECT_EQ(stored.permission, firstAdministratorPermissions);
  EXPECT_EQ(stored.version, before.version);

  // A second first administrator (made outside the wire) manages the first.
  const oid_t second = addAgent("second");
  seed->change<Employee>(second, [](Employee& e) { e.permission = firstAdministratorPermissions; });
  auto secondConnection = connectAs(second);
  Employee renamed = seed->get<Employee>(adminOid());
  renamed.name = "RENAMED";
  EXPECT_EQ(update(*secondConnection, renamed), -1);
  EXPECT_EQ(seed->get<Employee>(adminOid()).name, "RENAMED");

  // The managers still manage everyone else.
  const oid_t leaver = addAgent("leaver");
  EXPECT_EQ(remove(*manager, leaver), -1);
}

}  // namespace
}  // namespace records_test
