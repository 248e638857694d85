// Who created or changed a row is the session's employee, whatever a request
// names; and a session whose employee was deleted or barred from logging in
// ends at its next command, with nothing of it applied.
#include <fstream>
#include <vector>

#include "insert_requests.h"
#include "record_request_writers.h"
#include "record_samples.h"
#include "records_fixture.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/sub_record_wire.h"

namespace records_test {
namespace {

constexpr oid_t nobody = 999999;

class SessionStamps : public RecordCommands {
 protected:
  void SetUp() override {
    RecordCommands::SetUp();
    agentOid = addAgent("agent");
    colleagueOid = addAgent("colleague");
    seed->change<Employee>(agentOid, [](Employee& e) { e.permission = editablePermissions; });
    agent = connectAs(agentOid);
    Building b;
    b.name = "B";
    buildingOid = seed->add(b);
  }

  oid_t storedProperty(const char* floor, oid_t creator) {
    Property p = sampleProperty(floor, 9);
    p.building = dbReference<Building>(buildingOid);
    p.createEmployee = dbReference<Employee>(creator);
    p.updateEmployee = dbReference<Employee>(creator);
    return seed->add(p);
  }
  uint8_t versionOf(oid_t property) { return seed->get<Property>(property).version; }

  template <class Deal>
  oid_t insertDeal(const char* table, const Deal& deal) {
    insertRequest(*agent, table).writeUInt8(versionOf(deal.property.getOid()));
    writeRecord(deal, *agent);
    return insertReply(*agent);
  }

  oid_t agentOid = 0;
  oid_t colleagueOid = 0;
  oid_t buildingOid = 0;
  std::unique_ptr<WWWconnection> agent;
};

TEST_F(SessionStamps, ANewPropertyAndItsEventsNameTheSessionsEmployee) {
  Property p = sampleProperty("3");
  p.building = dbReference<Building>(buildingOid);
  p.createEmployee = dbReference<Employee>(colleagueOid);
  p.updateEmployee = dbReference<Employee>(nobody);
  writeProperty(p, insertRequest(*agent, "Property"));
  writeCountedContacts(*agent, {});
  writeCountedEvents(*agent, {sampleEvent(100, colleagueOid, "E1"), sampleEvent(200, nobody, "E2")});
  const oid_t oid = insertReply(*agent);
  ASSERT_GT(oid, 0);

  const Property stored = seed->get<Property>(oid);
  EXPECT_EQ(stored.createEmployee.getOid(), agentOid);
  EXPECT_EQ(stored.updateEmployee.getOid(), agentOid);
  ASSERT_EQ(stored.events.length(), 2u);
  for (const dbReference<Event>& event : stored.events)
    EXPECT_EQ(seed->get<Event>(event.getOid()).employee.getOid(), agentOid);
  // Nothing names the colleague, so the administrator can still remove them.
  startRequest(admin(), "Employee", colleagueOid);
  EXPECT_EQ(statusOf(admin(), command::remove), reply::done);
}

TEST_F(SessionStamps, AChangedPropertyKeepsItsCreatorAndNamesTheSessionsEmployeeAsChanger) {
  const oid_t oid = storedProperty("4", colleagueOid);
  Property sent = seed->get<Property>(oid);
  sent.createEmployee = dbReference<Employee>(nobody);
  sent.updateEmployee = dbReference<Employee>(colleagueOid);
  sent.remark = "CHANGED";
  startRequest(*agent, "Property", oid);
  writeRecord(sent, *agent);
  ASSERT_EQ(statusOf(*agent, command::update), reply::done);

  const Property stored = seed->get<Property>(oid);
  EXPECT_EQ(stored.remark, "CHANGED");
  EXPECT_EQ(stored.createEmployee.getOid(), colleagueOid);
  EXPECT_EQ(stored.updateEmployee.getOid(), agentOid);
}

TEST_F(SessionStamps, NewDealsNameTheSessionsEmployeeAndSoDoesAChangedRentDeal) {
  for (const char* table : {"History", "HistoryAdd"}) {
    SCOPED_TRACE(table);
    History deal;
    deal.property = dbReference<Property>(storedProperty(table, colleagueOid));
    deal.createEmployee = dbReference<Employee>(nobody);
    const oid_t oid = insertDeal(table, deal);
    ASSERT_GT(oid, 0);
    EXPECT_EQ(seed->get<History>(oid).createEmployee.getOid(), agentOid);
  }
  for (const char* table : {"Rent", "RentAdd"}) {
    SCOPED_TRACE(table);
    Rent deal;
    deal.property = dbReference<Property>(storedProperty(table, colleagueOid));
    deal.createEmployee = dbReference<Employee>(colleagueOid);
    const oid_t oid = insertDeal(table, deal);
    ASSERT_GT(oid, 0);
    EXPECT_EQ(seed->get<Rent>(oid).createEmployee.getOid(), agentOid);

    // A rent deal's employee is the one who changed it last.
    Rent sent = seed->get<Rent>(oid);
    sent.createEmployee = dbReference<Employee>(nobody);
    sent.remark = "CHANGED";
    startRequest(admin(), "Rent", oid);
    writeRecord(sent, admin());
    ASSERT_EQ(statusOf(admin(), command::update), reply::done);
    EXPECT_EQ(seed->get<Rent>(oid).createEmployee.getOid(), adminOid());
  }
}

TEST_F(SessionStamps, AnEventNamesTheEmployeeWhoNotedOrLastChangedIt) {
  const oid_t property = storedProperty("5", colleagueOid);
  insertRequest(*agent, "Event");
  writeOwnerPrefix(*agent, {property, versionOf(property)});
  writeEvent(sampleEvent(300, colleagueOid, "NOTED"), *agent);
  const oid_t event = insertReply(*agent);
  ASSERT_GT(event, 0);
  EXPECT_EQ(seed->get<Event>(event).employee.getOid(), agentOid);

  // The administrator (who may change anyone's event) rewrites it.
  startRequest(admin(), "Event", event);
  writeOwnerPrefix(admin(), {property, versionOf(property)});
  writeEvent(sampleEvent(300, nobody, "REWRITTEN"), admin());
  ASSERT_EQ(statusOf(admin(), command::update), reply::done);
  EXPECT_EQ(seed->get<Event>(event).employee.getOid(), adminOid());
  EXPECT_EQ(seed->get<Event>(event).description, "REWRITTEN");
}

// How the administrator takes the agent's session away, and what the agent
// sends next: every command a session serves but logout.
enum class Revocation { deleted, loginRightCleared };
enum class NextCommand {
  clientProgram, latestBackup, keepAlive,
  getProperty, insertProperty, updateProperty, deleteProperty, listTypes, listMessages,
};
constexpr NextCommand everyNextCommand[] = {
    NextCommand::clientProgram, NextCommand::latestBackup,   NextCommand::keepAlive,
    NextCommand::getProperty,   NextCommand::insertProperty, NextCommand::updateProperty,
    NextCommand::deleteProperty, NextCommand::listTypes,     NextCommand::listMessages,
};

TEST_F(SessionStamps, ARevokedSessionEndsAtItsNextCommandWithNothingApplied) {
  const oid_t property = storedProperty("6", colleagueOid);
  // What the downloads would send to a session that may go on.
  std::ofstream(workingFolder() / "KestrelonClient", std::ios::binary) << "program";
  std::ofstream(workingFolder() / "Kestrelon6.tbk", std::ios::binary) << "archive";
  int n = 0;
  for (const Revocation revocation : {Revocation::deleted, Revocation::loginRightCleared}) {
    for (const NextCommand next : everyNextCommand) {
      SCOPED_TRACE(testing::Message() << "revocation " << static_cast<int>(revocation) << ", next command "
                                      << static_cast<int>(next));
      const std::string id = "LEAVER" + std::to_string(++n);
      const oid_t leaver = addAgent(id.c_str());
      seed->change<Employee>(leaver, [](Employee& e) { e.permission = editablePermissions; });
      auto session = connectAs(leaver);
      // The session works until the administrator acts.
      startRequest(*session, "Property", property);
      ASSERT_EQ(statusOf(*session, command::get), reply::done);

      if (revocation == Revocation::deleted) {
        startRequest(admin(), "Employee", leaver);
        ASSERT_EQ(statusOf(admin(), command::remove), reply::done);
      } else {
        Employee barred = seed->get<Employee>(leaver);
        barred.permission = editablePermissions & ~permLogin;
        startRequest(admin(), "Employee", leaver);
        writeRecord(barred, admin());
        ASSERT_EQ(statusOf(admin(), command::update), reply::done);
      }

      const int properties = seed->count<Property>();
      const int messages = seed->count<EmpMsg>();
      const Property before = seed->get<Property>(property);
      auto rawReply = [&] {
        int32_t size = 0;
        return session->sock->readExact(&size, sizeof size, std::chrono::seconds(30));
      };
      bool replied = false;
      switch (next) {
        case NextCommand::clientProgram:
          replied = session->sendCommand(command::clientProgram) && rawReply();
          break;
        case NextCommand::latestBackup:
          replied = session->sendCommand(command::latestBackup) && rawReply();
          break;
        case NextCommand::keepAlive:  // no reply either way: the check below tells
          session->writeString("");
          ASSERT_TRUE(session->sendCommand(command::keepAlive));
          break;
        case NextCommand::insertProperty: {
          Property p = sampleProperty(id.c_str());
          p.building = dbReference<Building>(buildingOid);
          writeProperty(p, insertRequest(*session, "Property"));
          writeCountedContacts(*session, {});
          writeCountedEvents(*session, {});
          replied = insertReply(*session) != noReply;
          break;
        }
        case NextCommand::getProperty:
          startRequest(*session, "Property", property);
          replied = exchange(*session, command::get);
          break;
        case NextCommand::updateProperty: {
          Property changed = before;
          changed.price = 1;
          startRequest(*session, "Property", property);
          writeRecord(changed, *session);
          replied = exchange(*session, command::update);
          break;
        }
        case NextCommand::deleteProperty:
          startRequest(*session, "Property", property);
          replied = exchange(*session, command::remove);
          break;
        case NextCommand::listTypes:
          writeWholeListRequest(*session, listName::type);
          replied = exchange(*session, command::list);
          break;
        case NextCommand::listMessages:
          writeMessageListRequest(*session, {});
          replied = exchange(*session, command::list);
          break;
      }
      EXPECT_FALSE(replied) << "the revoked session was served";
      EXPECT_EQ(seed->count<Property>(), properties);
      EXPECT_EQ(seed->count<EmpMsg>(), messages);
      EXPECT_EQ(seed->get<Property>(property).version, before.version);
      EXPECT_EQ(seed->get<Property>(property).price, before.price);
      // The server has closed the connection (keep-alive too, which never
      // replies): reading ends at once instead of timing out.
      char byte;
      EXPECT_FALSE(session->sock->readExact(&byte, 1, std::chrono::seconds(30)));
      EXPECT_NE(session->sock->errorCode(), TcpSocket::TimedOut);
    }
  }
}

// Whether a session is still served: a request that every session may send.
bool served(WWWconnection& session) {
  writeWholeListRequest(session, listName::type);
  return exchange(session, command::list);
}

int32_t changePassword(WWWconnection& by, Employee employee, const char* password) {
  employee.password = password;
  startRequest(by, "Employee", employee.oid);
  writeRecord(employee, by);
  return statusOf(by, command::update);
}

// A manager who resets an agent's password ends every live session of the
// agent at its next command, so none of them can set the password back.
TEST_F(SessionStamps, APasswordChangedByAnotherSessionEndsTheEmployeesSessions) {
  auto first = connectAs(agentOid);
  auto second = connectAs(agentOid);
  ASSERT_EQ(changePassword(admin(), seed->get<Employee>(agentOid), "RESET"), reply::done);
  const Employee reset = seed->get<Employee>(agentOid);
  EXPECT_EQ(changePassword(*first, reset, "pw-agent"), noReply);
  EXPECT_FALSE(served(*second));
  EXPECT_FALSE(served(*agent));
  EXPECT_EQ(seed->get<Employee>(agentOid).password, "RESET");
  // The manager goes on, and so does the agent's login with the new password.
  EXPECT_TRUE(served(admin()));
  auto again = connectAs(agentOid);
  EXPECT_TRUE(served(*again));
}

// One's own change keeps the session that made it, again and again; the
// employee's other sessions end, as at anyone else's change.
TEST_F(SessionStamps, OnesOwnPasswordChangeKeepsTheSessionThatMadeIt) {
  auto elsewhere = connectAs(agentOid);
  for (const char* password : {"NEW1", "NEW2"}) {
    ASSERT_EQ(changePassword(*agent, seed->get<Employee>(agentOid), password), reply::done);
    EXPECT_TRUE(served(*agent)) << password;
  }
  EXPECT_FALSE(served(*elsewhere));
  // The administrator changes its own password through the employee list.
  ASSERT_EQ(changePassword(admin(), seed->get<Employee>(adminOid()), "ADMIN2"), reply::done);
  EXPECT_TRUE(served(admin()));
}

}  // namespace
}  // namespace records_test
