/*
 * Sets up a running test server with a seed over its database. Members start in declaration order
 * (server_, db, seed, admin_), so the seed and server exist before the administrator logs in.
 * connectAs logs in through a test client, then hands the client's socket to a bare connection.
 */
#include "records_fixture.h"

#include "shared/records/permissions.h"

namespace records_test {

// admin_ is built last because connectAs reads the administrator's stored row through seed and
// logs in on server_'s port.
RecordCommands::RecordCommands()
    : db(server_.database()), seed(std::make_unique<recordseed::RecordSeed>(db)), admin_(connectAs(adminOid())) {}

std::unique_ptr<WWWconnection> RecordCommands::connectAs(oid_t employee) {
  const Employee stored = seed->get<Employee>(employee);
  testserver::TestClient client(server_.port());
  EXPECT_EQ(client.login(stored.id, stored.password, stored.hdsn), employee) << "login of " << stored.id;
  auto con = std::make_unique<WWWconnection>();
  con->sock = std::move(client.con.sock);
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
