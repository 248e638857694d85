#include "records_fixture.h"

#include <unistd.h>

#include "server/handlers/records/insert_handler.h"
#include "server/handlers/records/record_handlers.h"
#include "shared/records/permissions.h"
#include "shared/records/register_tables.h"

namespace records_test {

void RecordCommands::SetUp() {
  char name[] = "/tmp/kestrelon-records-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  folder = name;
  registerRecordTables();
  ASSERT_TRUE(db.open("Kestrelon", (folder / "Kestrelon.mem").c_str()));
  seed = std::make_unique<recordseed::RecordSeed>(db);
  CommandTable table;
  table[1] = [](WWWconnection& con) {
    con.readMessage();
    con.userData = con.readInt32();
    return true;
  };
  table[5] = handleGet;
  table[6] = handleInsert;
  table[7] = handleUpdate;
  table[8] = handleDelete;
  table[11] = [](WWWconnection& con) { con.userData.reset(); return true; };
  server_ = std::make_unique<TolvarServerApi>(db, table);
  serverThread_ = std::make_unique<ServerThread>(*server_, db, 4);
  ASSERT_TRUE(serverThread_->start("localhost:0"));
  Employee administrator;
  administrator.id = "ADMIN";
  administrator.password = "ADMIN";
  administrator.permission = firstAdministratorPermissions;
  adminOid_ = seed->add(administrator);
  admin_ = connectAs(adminOid_);
}

void RecordCommands::TearDown() {
  admin_.reset();
  if (serverThread_) serverThread_->stop();
  db.close();
  std::filesystem::remove_all(folder);
}

std::unique_ptr<WWWconnection> RecordCommands::connectAs(oid_t employee) {
  auto con = std::make_unique<WWWconnection>();
  con->sock = std::make_unique<TcpSocket>();
  EXPECT_TRUE(con->sock->connect("localhost:" + std::to_string(server_->port())));
  con->writeInt32(employee);
  con->sendCommand(1);
  return con;
}

oid_t RecordCommands::addAgent(const char* id) {
  Employee agent;
  agent.id = id;
  agent.name = id;
  agent.password = std::string("pw-") + id;
  agent.permission = permLogin;
  return seed->add(agent);
}

}  // namespace records_test
