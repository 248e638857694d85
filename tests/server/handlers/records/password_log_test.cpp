// A request that carries a password and then fails is logged without it:
// the failed-command log keeps the request only up to the password.
#include <string>

#include "db/cursor.h"
#include "insert_requests.h"
#include "records_fixture.h"
#include "shared/records/tolvar_exception.h"

namespace records_test {
namespace {

class PasswordLog : public RecordCommands {
 protected:
  // The request bytes of every failed-command row.
  std::vector<std::string> loggedRequests() {
    std::vector<std::string> requests;
    db.beginTransaction(dbSharedLock);
    dbCursor<TolvarException> rows(dbCursorViewOnly, &db);
    if (rows.select() > 0) {
      do {
        const dbArray<int8_t>& bytes = rows->errBuf;
        requests.emplace_back(reinterpret_cast<const char*>(bytes.get()), bytes.length());
      } while (rows.next());
    }
    db.commit();
    return requests;
  }
};

// An employee record cut short after its password fails the command; the
// row it leaves names the table but not the password.
TEST_F(PasswordLog, AnEmployeeRequestCutShortAfterThePasswordIsLoggedWithoutIt) {
  const std::string password = "SECRET-PW";
  const oid_t agent = addAgent("AGENT");
  struct Case {
    int32_t command;
    bool withOid;
  } cases[] = {{command::insert, false}, {command::update, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto con = connectAs(adminOid());
    con->writeString("Employee");
    if (c.withOid) con->writeInt32(agent);
    con->writeString("NEWID");
    con->writeString("NEW NAME");
    con->writeString(password);  // and nothing after it
    ASSERT_TRUE(con->sendCommand(c.command));
    EXPECT_FALSE(con->readMessage());  // the command failed: no reply
  }
  const std::vector<std::string> logged = loggedRequests();
  ASSERT_EQ(logged.size(), 2u);
  for (const std::string& request : logged) {
    EXPECT_NE(request.find("NEW NAME"), std::string::npos);  // logged up to the password
    EXPECT_EQ(request.find(password), std::string::npos);
  }
  EXPECT_EQ(seed->get<Employee>(agent).password, "pw-AGENT");
}

}  // namespace
}  // namespace records_test
