#include "list_fixture.h"

#include <unistd.h>

#include "server/handlers/list/list_handler.h"
#include "server/handlers/list/list_page_size.h"
#include "shared/records/register_tables.h"

namespace listtest {

namespace {

constexpr int32_t signInCommand = command::login;

// Reads one row of the layout; false at the empty text that ends the rows.
bool readRow(WWWconnection& con, const Layout& layout, Row& row) {
  std::string first = con.readString();
  if (first.empty()) return false;
  row.texts = {first};
  for (std::size_t i = 1; i < layout.size(); ++i)
    row.texts.push_back(layout[i] == Value::Date ? std::to_string(con.readInt32()) : con.readString());
  return true;
}

std::vector<Row> readRows(WWWconnection& con, const Layout& layout) {
  std::vector<Row> rows;
  for (Row row; readRow(con, layout, row);) rows.push_back(row);
  return rows;
}

// Sends a list request and reads its reply; false when none came.
bool exchange(WWWconnection& con, const Request& request) {
  con.writeBytes(request.body().data(), request.body().size());
  return con.sendCommand(command::list) && con.readMessage();
}

bool readToTheEnd(const WWWconnection& con) { return con.readCursor() == con.messageLength(); }

}  // namespace

constexpr Value T = Value::Text;
constexpr Value D = Value::Date;
const Layout lookupLayout{T, T, T};
const Layout buildingLayout(8, T);
const Layout propertyLayout(16, T);
const Layout dealLayout{T, D, T, T, T, T, T, T, T, T, T, T, T};
const Layout propertyDealLayout{T, D, T, T, T, T};
const Layout messageLayout{T, D, T, T, T};

std::vector<std::string> Reply::column(std::size_t i) const {
  std::vector<std::string> values;
  for (const Row& row : rows) values.push_back(row[i]);
  return values;
}

Request& Request::text(const std::string& s) {
  body_ += s;
  body_ += '\0';
  return *this;
}

Request& Request::int8(int8_t v) {
  body_ += static_cast<char>(v);
  return *this;
}

Request& Request::int32(int32_t v) {
  for (int i = 0; i < 4; ++i) body_ += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i) & 0xff);
  return *this;
}

void ListServer::SetUp() {
  char name[] = "/tmp/kestrelon-list-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  folder = name;
  registerRecordTables();
  ASSERT_TRUE(db.open("Kestrelon", (folder / "Kestrelon.mem").c_str()));
  setListPageSize(defaultListPageSize);
  CommandTable table;
  table[command::list] = handleList;
  table[signInCommand] = [](WWWconnection& con) {
    if (con.readMessage()) con.userData = con.readInt32();
    return true;
  };
  table[command::logout] = [](WWWconnection& con) {
    con.userData.reset();
    return true;
  };
  server = std::make_unique<TolvarServerApi>(db, std::move(table));
  serverThread = std::make_unique<ServerThread>(*server, db, 2);
  ASSERT_TRUE(serverThread->start("localhost:0"));
  client = std::make_unique<WWWconnection>();
  client->sock = std::make_unique<TcpSocket>();
  ASSERT_TRUE(client->sock->connect("localhost:" + std::to_string(server->port())));
}

void ListServer::TearDown() {
  client.reset();
  if (serverThread) serverThread->stop();
  db.close();
  std::filesystem::remove_all(folder);
}

void ListServer::signIn(oid_t employee) {
  client->writeInt32(employee);
  client->sendCommand(signInCommand);
}

Reply ListServer::list(const Request& request, const Layout& layout, bool paged) {
  Reply reply;
  if (!exchange(*client, request)) return reply;
  if (paged) reply.total = client->readInt32();
  reply.rows = readRows(*client, layout);
  reply.complete = readToTheEnd(*client);
  return reply;
}

Reply ListServer::listMessages(int32_t employee, int32_t from, int32_t to, const std::string& condition,
                               int32_t offset) {
  Reply reply;
  if (!exchange(*client, Request("EmpMsg").int32(employee).int32(from).int32(to).text(condition).int32(offset)))
    return reply;
  reply.total = client->readInt32();
  reply.rows = readRows(*client, messageLayout);
  reply.online = readRows(*client, {T, T});
  reply.complete = readToTheEnd(*client);
  return reply;
}

std::string ListServer::lastBody() const { return std::string(client->inputData(), client->messageLength()); }

bool ListServer::connectionOpen() { return list(Request("Type"), lookupLayout, false).complete; }

oid_t ListServer::employee(const std::string& name, const std::string& id) {
  Employee row;
  row.name = name;
  row.id = id;
  row.permission = 1;
  return store(row);
}

Property makeProperty(oid_t building, float price, int16_t area, int16_t realArea) {
  Property p;
  p.building = dbReference<Building>(building);
  p.price = price;
  p.area = area;
  p.realArea = realArea;
  return p;
}

}  // namespace listtest
