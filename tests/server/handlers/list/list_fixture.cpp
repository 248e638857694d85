/*
 * Each test gets a live server with its own database file, and each list reply is flattened into a
 * Reply of plain string rows so tests can compare lists by column. A ListServer list method pairs
 * a shared request writer with its reply reader and hands both to exchange. exchange sends the
 * request through the client, flattens the decoded struct with replyOf and textsOf, and marks
 * whether the reply was read whole. SetUp must finish before any of these calls, because they go
 * through the client and database it opens. The command handlers run against the fixture's own
 * handlers member, so a test that changes it affects every later request.
 */
#include "list_fixture.h"

#include "server/handlers/list/list_handler.h"
#include "server/handlers/session/session_handlers.h"
#include "shared/records/register_tables.h"
#include "shared/wire/list_rows.h"

namespace listtest {

namespace {

// The values of a row in the order the grids show them: the tests' own
// statement of each layout.
std::string date(int32_t stamp) { return std::to_string(stamp); }
// Each textsOf overload lists values in the grid's column order, which is what tests index by: in
// a PropertyListRow index 11 is unitPrice, in a DealListRow index 10 is unitPrice, and in a
// BuildingListRow index 3 is name.
Row textsOf(const LookupListRow& r) { return {{r.oid, r.id, r.name}}; }
Row textsOf(const BuildingListRow& r) {
  return {{r.oid, r.district, r.id, r.name, r.address, r.developer, r.year, r.remark}};
}
Row textsOf(const PropertyListRow& r) {
  return {{r.oid, r.category, r.key, r.district, r.building, r.type, r.detail, r.floor, r.unit, r.area, r.price,
           r.unitPrice, r.rent, r.garden, r.pool, r.park}};
}
Row textsOf(const DealListRow& r) {
  return {{r.oid, date(r.transDate), r.type, r.district, r.building, r.floor, r.unit, r.area, r.realArea, r.price,
           r.unitPrice, r.garden, r.pool}};
}
Row textsOf(const PropertyDealRow& r) { return {{r.oid, date(r.transDate), r.sell, r.buy, r.price, r.agent}}; }
Row textsOf(const MessageListRow& r) { return {{r.oid, date(r.transDate), r.from, r.to, r.text}}; }
Row textsOf(const OnlineEmployeeRow& r) { return {{r.oid, r.name}}; }

// Keeps the rows in the order the reply carried them, which is the order the sort and newest-first
// checks compare.
template <class R>
std::vector<Row> textsOf(const std::vector<R>& rows) {
  std::vector<Row> texts;
  for (const R& row : rows) texts.push_back(textsOf(row));
  return texts;
}

// A reply read whole: its total (when it has one), rows, online rows.
Reply replyOf(const std::vector<LookupListRow>& rows) { return {.rows = textsOf(rows)}; }
// Lookup lists and the deals of one property carry no total, so total stays -1 in these replies.
Reply replyOf(const std::vector<PropertyDealRow>& rows) { return {.rows = textsOf(rows)}; }
// Long lists arrive as a ListPage, whose total counts the whole selection rather than the rows on
// this page.
template <class R>
Reply replyOf(const ListPage<R>& page) {
  return {.total = page.total, .rows = textsOf(page.rows)};
}
// The message reply is the only one that also fills online.
Reply replyOf(const MessageListReply& reply) {
  return {.total = reply.total, .rows = textsOf(reply.rows), .online = textsOf(reply.online)};
}

// Sends the request write(con) builds and reads the reply with read; a
// reply that is missing or breaks its layout is not complete.
template <class Write, class Read>
Reply exchange(testserver::TestClient& client, Write write, Read read) {
  // A reply that is missing or cannot be read comes back empty, and this returns a default Reply:
  // total -1, no rows and complete false.
  const auto read_ = client.exchange(command::list, write, read);
  if (!read_) return {};
  Reply reply = replyOf(*read_);
  // Checked after decoding: a reply whose rows decoded but left bytes before the end marker still
  // counts as not complete.
  reply.complete = client.replyReadWhole();
  return reply;
}

}  // namespace

// Row::operator[] uses at(), so asking for a column past a row's width throws std::out_of_range
// instead of reading past it; a reply with no rows gives an empty vector.
std::vector<std::string> Reply::column(std::size_t i) const {
  std::vector<std::string> values;
  for (const Row& row : rows) values.push_back(row[i]);
  return values;
}

// Any name other than the sale list's name, including an unknown or empty one, maps to rent.
DealKind dealKind(std::string_view listName) {
  return listName == dealListName(DealKind::sale) ? DealKind::sale : DealKind::rent;
}

void ListServer::SetUp() {
  folder = tempFolder_.path();
  // The record tables are registered before the database file is opened.
  registerRecordTables();
  // On failure ASSERT_TRUE returns from SetUp, so the server and client below are never created
  // and TearDown must cope with null pointers.
  ASSERT_TRUE(db.open("Kestrelon", (folder / "Kestrelon.mem").c_str()));
  CommandTable table;
  // The lambdas capture this and pass the fixture's handlers, so a later handlers.setListPageSize
  // changes how these handlers page.
  table[command::list] = [this](WWWconnection& con) { return handleList(con, handlers); };
  table[command::login] = [this](WWWconnection& con) { return handleLogin(con, handlers); };
  table[command::logout] = [this](WWWconnection& con) { return handleLogout(con, handlers); };
  server = std::make_unique<TolvarServerApi>(db, std::move(table));
  serverThread = std::make_unique<ServerThread>(*server, db, 2);
  // Port 0 lets the system pick a free port; the client reads the real one back from
  // server->port().
  ASSERT_TRUE(serverThread->start("localhost:0"));
  client = std::make_unique<testserver::TestClient>(server->port());
  ASSERT_TRUE(client->connected());
}

void ListServer::TearDown() {
  // The client connection is dropped first, then the server thread is stopped if SetUp got as far
  // as creating it, and the database is closed last.
  client.reset();
  if (serverThread) serverThread->stop();
  db.close();
}

// Logs in with the stored id, password and hdsn, and expects login to answer with the same oid it
// was given.
void ListServer::signIn(oid_t employee) {
  const Employee stored = fetch<Employee>(employee);
  ASSERT_EQ(client->login(stored.id, stored.password, stored.hdsn), employee) << "login of " << stored.id;
}

Reply ListServer::list(const BuildingListRequest& request) {
  return exchange(*client, [&](WWWconnection& c) { writeBuildingListRequest(c, request); }, readBuildingListReply);
}

Reply ListServer::list(const PropertyListRequest& request) {
  return exchange(*client, [&](WWWconnection& c) { writePropertyListRequest(c, request); }, readPropertyListReply);
}

// Changed-property replies share the plain property list's reader, so their rows have the same 16
// columns.
Reply ListServer::list(const ChangedPropertyListRequest& request) {
  return exchange(*client, [&](WWWconnection& c) { writeChangedPropertyListRequest(c, request); },
                  readPropertyListReply);
}

// kind selects the History or Rent table, both read with the one deal row layout.
Reply ListServer::list(DealKind kind, const DealListRequest& request) {
  return exchange(*client, [&](WWWconnection& c) { writeDealListRequest(c, kind, request); }, readDealListReply);
}

Reply ListServer::propertyDeals(DealKind kind, oid_t property) {
  return exchange(*client, [&](WWWconnection& c) { writePropertyDealsRequest(c, kind, property); },
                  readPropertyDealsReply);
}

Reply ListServer::wholeList(std::string_view name) {
  return exchange(*client, [&](WWWconnection& c) { writeWholeListRequest(c, name); }, readWholeListReply);
}

Reply ListServer::listMessages(int32_t employee, int32_t from, int32_t to, const std::string& condition,
                               int32_t offset) {
  // sent is the inclusive date range from..to, given as stamps.
  const MessageListRequest request{.employee = employee, .sent = {from, to}, .condition = condition, .offset = offset};
  return exchange(*client, [&](WWWconnection& c) { writeMessageListRequest(c, request); }, readMessageListReply);
}

// Returns whatever client->request reports; the reply body is kept in the client for lastBody.
bool ListServer::sendRaw(std::string_view body) { return client->request(command::list, body); }

std::string ListServer::lastBody() const { return client->replyBody(); }

// A type lookup list round trip succeeds only while the server still answers this client with a
// well-formed reply.
bool ListServer::connectionOpen() { return wholeList(listName::type).complete; }

// Stores an employee with permission 1 and the other fields left at their defaults; signIn sends
// these defaults back as the credentials.
oid_t ListServer::employee(const std::string& name, const std::string& id) {
  Employee row;
  row.name = name;
  row.id = id;
  row.permission = 1;
  return store(row);
}

// Fields not set here keep their default values; building is only wrapped in a reference and may
// name no stored row.
Property makeProperty(oid_t building, float price, int16_t area, int16_t realArea) {
  Property p;
  p.building = dbReference<Building>(building);
  p.price = price;
  p.area = area;
  p.realArea = realArea;
  return p;
}

}  // namespace listtest
