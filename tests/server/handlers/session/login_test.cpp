/*
 * Tests the login command over the wire. A wrong protocol version gets an answer and keeps the
 * connection. An accepted login sends back the employee record and the heading. Refusals are
 * logged with the id and address, but not for unknown ids. Ids are used as plain values, and an
 * employee bound to a disk may log in only from that disk. A malformed request is stored without
 * its password bytes. A revoked session's connection ends on its next login, and keep-alive
 * answers nothing. The agent helper builds Big5-named employees with the password "secret".
 */
#include <regex>

#include "platform/big5.h"
#include "server/handlers/session/server_log.h"
#include "session_fixture.h"
#include "shared/records/permissions.h"
#include "shared/wire/record_wire.h"

namespace {

using testserver::TestClient;

// The defaults give the login right only and hdsn 0. The disk test shows that hdsn 0 allows a
// login from any disk.
Employee agent(const char* id, int32_t permission = permLogin, int32_t hdsn = 0) {
  Employee e;
  e.id = id;
  e.name = big5("陳大文");
  e.password = "secret";
  e.permission = permission;
  e.hdsn = hdsn;
  return e;
}

// mark is the log's line count taken before the action, so the result holds only the lines the
// action added.
std::vector<std::string> linesSince(const ServerLog& log, std::size_t mark) {
  const std::vector<std::string> all = log.lines();
  return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
}

TEST_F(SessionCommands, WrongVersionIsAnsweredAndTheConnectionStaysUsable) {
  TestClient client(server.port());
  // A wrong version is answered with wrongVersion instead of closing, and the next login on the
  // same connection succeeds.
  EXPECT_EQ(client.login(testserver::adminId, testserver::adminPassword, 0, 29), loginReply::wrongVersion);
  EXPECT_EQ(client.login(), server.adminOid());
}

TEST_F(SessionCommands, AcceptedLoginSendsTheEmployeeAndTheHeading) {
  // Sets the heading in the ServerSetup row before connecting, so the accepted login must carry
  // it.
  server.database().beginTransaction(dbExclusiveLock);
  dbCursor<ServerSetup> setup(dbCursorForUpdate, &server.database());
  setup.select();
  setup->heading = big5("好運地產");
  setup.update();
  server.database().commit();

  TestClient client(server.port());
  ASSERT_EQ(client.login(), server.adminOid());
  const Employee& sent = client.lastLogin.employee;
  EXPECT_EQ(sent.id, "ADMIN");
  EXPECT_EQ(sent.name, "Adminstrator");
  EXPECT_EQ(sent.permission, firstAdministratorPermissions);
  EXPECT_EQ(client.lastLogin.heading, big5("好運地產"));
  // The whole reply has been consumed, with no trailing bytes.
  EXPECT_TRUE(client.replyReadWhole());
}

TEST_F(SessionCommands, RefusedLoginsAreLoggedUnknownIdsAreNot) {
  answerRefusalsAtOnce();
  server.addEmployee(agent("AGENT"));
  // Permission 0 lacks permLogin, so the right password is still refused.
  server.addEmployee(agent("LOCKED", 0));
  struct Case {
    const char* id;
    const char* password;
    bool logged;
  } cases[] = {
      {"AGENT", "wrong", true},       // wrong password
      {"AGENT", "SECRET", true},      // passwords compare byte for byte
      {"LOCKED", "secret", true},     // login right taken away
      {"NOBODY", "secret", false},    // unknown id
  };
  TestClient client(server.port());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.password);
    const std::size_t mark = server.log().lines().size();
    EXPECT_EQ(client.login(c.id, c.password), loginReply::refused);
    const std::vector<std::string> lines = linesSince(server.log(), mark);
    if (!c.logged) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    const std::regex expected(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d 登入失敗: )" + std::string(c.id) +
                              " IP: 127\\.0\\.0\\.1");
    EXPECT_TRUE(std::regex_match(lines[0], expected)) << lines[0];
  }
  // Refused logins add no login rows. The right password then succeeds on the same connection.
  EXPECT_EQ(server.logins().count(), 0u);
  EXPECT_EQ(client.login("AGENT", "secret"), server.findEmployee("AGENT"));
}

TEST_F(SessionCommands, TheIdIsAValueNeverPartOfTheCondition) {
  answerRefusalsAtOnce();
  server.addEmployee(agent("AGENT"));
  TestClient client(server.port());
  // Each would select an employee if the id were pasted into the condition.
  for (const char* id : {"AGENT' or id='ADMIN", "' or 1=1 or id='", "ADMIN'", "'"}) {
    SCOPED_TRACE(id);
    const std::size_t mark = server.log().lines().size();
    EXPECT_EQ(client.login(id, "secret"), loginReply::refused);
    // Trying the administrator's password as well means a condition that selected ADMIN would have
    // let this login in.
    EXPECT_EQ(client.login(id, testserver::adminPassword), loginReply::refused);
    EXPECT_TRUE(linesSince(server.log(), mark).empty());
  }
  // Refused logins are not counted as failed commands.
  EXPECT_EQ(failedCommandRows(), 0);
  EXPECT_EQ(client.login(), server.adminOid());
}

TEST_F(SessionCommands, AnEmployeeBoundToADiskLogsInOnlyFromIt) {
  server.addEmployee(agent("ANYWHERE", permLogin, 0));
  server.addEmployee(agent("BOUND", permLogin, 1234));
  struct Case {
    const char* id;
    int32_t disk;
    bool accepted;
  } cases[] = {{"ANYWHERE", 0, true},  {"ANYWHERE", 99, true}, {"BOUND", 1234, true},
               {"BOUND", 1235, false}, {"BOUND", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " from " + std::to_string(c.disk));
    TestClient client(server.port());
    const int32_t reply = client.login(c.id, "secret", c.disk);
    if (c.accepted) {
      EXPECT_EQ(reply, server.findEmployee(c.id));
    } else {
      EXPECT_EQ(reply, loginReply::refused);
    }
  }
}

TEST_F(SessionCommands, AFailedLoginIsLoggedWithoutThePassword) {
  TestClient client(server.port());
  // The password runs to the end of the body without its NUL: the request
  // is malformed and the command fails.
  client.con.writeInt32(protocolVersion);
  // The second field is the disk number, 0 here.
  client.con.writeInt32(0);
  client.con.writeString("ADMIN");
  // writeBytes sends the five bytes without a terminating NUL.
  client.con.writeBytes("QARVO", 5);
  ASSERT_TRUE(client.send(command::login));
  EXPECT_TRUE(client.closedWithoutReply());

  server.database().beginTransaction(dbSharedLock);
  dbCursor<TolvarException> rows(dbCursorViewOnly, &server.database());
  ASSERT_EQ(rows.select(), 1);
  const dbArray<int8_t>& logged = rows->errBuf;
  const std::string errBuf(reinterpret_cast<const char*>(logged.get()), logged.length());
  server.database().commit();
  EXPECT_EQ(errBuf.size(), 4u + 4u + 6u);  // version, disk, "ADMIN" and its NUL
  EXPECT_EQ(errBuf.find("QARVO"), std::string::npos);
}

// A session whose employee has been deleted or barred since can't log in
// again on its connection, not even as someone else: like every other
// command, the login ends the connection unanswered and the row goes.
TEST_F(SessionCommands, ALoginOnARevokedSessionsConnectionEndsIt) {
  answerRefusalsAtOnce();
  server.addEmployee(agent("OTHER"));
  enum class Revocation { deleted, barred };
  struct Login {
    const char* id;  // nullptr: the session's own employee
    const char* password;
  };
  const Login logins[] = {{nullptr, "secret"}, {nullptr, "wrong"}, {"OTHER", "secret"}};
  // n numbers the cases, so each one adds a fresh LEAVERn employee.
  int n = 0;
  for (const Revocation revocation : {Revocation::deleted, Revocation::barred}) {
    for (const Login& login : logins) {
      const std::string id = "LEAVER" + std::to_string(++n);
      SCOPED_TRACE(id + (revocation == Revocation::deleted ? " deleted" : " barred") + ", then logs in as " +
                   (login.id ? login.id : id) + " / " + login.password);
      const oid_t leaver = server.addEmployee(agent(id.c_str()));
      TestClient client(server.port());
      ASSERT_EQ(client.login(id, "secret"), leaver);
      // The test waits until the session's row exists before revoking it, so the final check shows
      // the row being removed.
      ASSERT_TRUE(waitForLoginRows(1));

      server.database().beginTransaction(dbExclusiveLock);
      if (revocation == Revocation::deleted) {
        server.database().remove(dbReference<Employee>(leaver));
      } else {
        // The barred record keeps only permChangeProperty and so lacks permLogin. Keeping the oid
        // makes the update replace the same record.
        Employee barred = agent(id.c_str(), permChangeProperty);
        barred.oid = leaver;
        server.database().update(dbReference<Employee>(leaver), barred);
      }
      server.database().commit();

      // Even OTHER with the right password must end the connection, because the session itself has
      // been revoked.
      writeLoginRequest(client.con, {.id = login.id ? login.id : id, .password = login.password});
      ASSERT_TRUE(client.send(command::login));
      EXPECT_TRUE(client.closedWithoutReply());
      EXPECT_TRUE(waitForLoginRows(0));
    }
  }
}

TEST_F(SessionCommands, KeepAliveAnswersNothingAndKeepsTheConnection) {
  TestClient client(server.port());
  // The keep-alive command carries a string body, which gets no answer.
  client.con.writeString("ping");
  ASSERT_TRUE(client.send(command::keepAlive));
  // The next reply on the wire is the login's, so keep-alive sent nothing.
  EXPECT_EQ(client.login(), server.adminOid());
}

}  // namespace
