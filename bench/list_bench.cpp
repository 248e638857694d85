// The list command over loopback, case by case, next to the SQL the server
// generated for the case run directly on the same database file: one client,
// then eight at once. Prints one table line per case with the medians.
//
//   list_bench <folder> [repetitions, default 15] [case filter]
//
// A filter runs only the cases whose name contains it, and prints their SQL
// and SQLite's plan for it (to look at one case under a profiler).
//
// The folder's "Kestrelon.mem" is used as it stands when it exists (seeded
// by seed_database); otherwise it is created and seeded here through the
// database layer with the same sizes: 50 districts, 2,000 buildings, 100,000
// properties with 0-3 contacts and 0-5 events, 20,000 sale deals, 10,000
// rent deals, 30 employees, and 5,000 messages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "db/cursor.h"
#include "db/query_compiler.h"
#include "platform/big5.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/handlers/list/list_handler.h"
#include "server/handlers/list/list_queries.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"
#include "shared/wire/list_requests.h"
#include "support/test_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t yearSeconds = 365 * 86400;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// ------------------------------------------------------------------ seeding

class Seeder {
 public:
  explicit Seeder(dbDatabase& db) : db_(db), random_(20240601) {}

  void run() {
    const auto start = Clock::now();
    db_.beginTransaction(dbExclusiveLock);
    lookups();
    for (int i = 0; i < 30; ++i) employees_.push_back(employee(i));
    for (int i = 0; i < 2000; ++i) buildings_.push_back(building(i));
    for (int i = 0; i < 100000; ++i) properties_.push_back(property(i));
    for (int i = 0; i < 20000; ++i) deal<History>();
    for (int i = 0; i < 10000; ++i) deal<Rent>();
    for (int i = 0; i < 5000; ++i) message();
    db_.commit();
    std::printf("seeded through the database layer in %.1f s\n", msSince(start) / 1000);
  }

 private:
  template <class T>
  oid_t add(T row) {
    const oid_t oid = db_.insert(row).getOid();
    if constexpr (requires { row.oid; }) {
      row.oid = oid;
      db_.update(dbReference<T>(oid), row);
    }
    return oid;
  }
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  template <class T>
  dbReference<T> some(const std::vector<oid_t>& oids) {
    return dbReference<T>(oids[static_cast<std::size_t>(uniform(0, static_cast<int>(oids.size()) - 1))]);
  }
  int32_t someDay(int32_t span) { return now_ - uniform(0, span); }

  template <class T>
  std::vector<oid_t> lookupRows(const char* prefix, int n) {
    std::vector<oid_t> oids;
    for (int i = 0; i < n; ++i) {
      T row;
      row.name = big5(prefix) + std::to_string(i);
      row.id = std::to_string(i + 1);
      oids.push_back(add(row));
    }
    return oids;
  }
  void lookups() {
    categories_ = lookupRows<Category>("類別", 4);
    types_ = lookupRows<Type>("屋型", 8);
    directions_ = lookupRows<Direction>("座向", 8);
    details_ = lookupRows<Detail>("細節", 10);
    districts_ = lookupRows<District>("地區", 50);
  }
  oid_t employee(int i) {
    Employee e;
    e.id = "E" + std::to_string(i);
    e.name = big5("員工") + std::to_string(i);
    e.permission = 0x7fff;
    return add(e);
  }
  oid_t building(int i) {
    Building b;
    b.name = big5(i % 2 ? "海景花園" : "翠林苑") + std::to_string(i);
    b.id = std::to_string(101 + i);
    b.district = some<District>(districts_);
    b.address = std::to_string(i) + big5("號");
    b.year = static_cast<int16_t>(uniform(1960, 2015));
    return add(b);
  }
  oid_t contact() {
    Contact c;
    c.name = big5("陳先生") + std::to_string(uniform(0, 999));
    c.tel = std::to_string(uniform(20000000, 99999999));
    return add(c);
  }
  oid_t property(int i) {
    static const std::string units = "ABCDEFGH";
    const int slot = i / 2000;
    Property p;
    p.building = dbReference<Building>(buildings_[static_cast<std::size_t>(i % 2000)]);
    p.floor = std::to_string(slot / 8 + 1);
    p.unit = std::string(1, units[static_cast<std::size_t>(slot % 8)]);
    p.category = some<Category>(categories_);
    p.type = some<Type>(types_);
    p.direction = some<Direction>(directions_);
    p.detail = some<Detail>(details_);
    p.createEmployee = some<Employee>(employees_);
    p.updateEmployee = p.createEmployee;
    p.createDate = dbDateTime(someDay(5 * yearSeconds));
    p.lastUpdate = dbDateTime(someDay(yearSeconds));
    p.area = static_cast<int16_t>(uniform(250, 2500));
    p.realArea = static_cast<int16_t>(p.area * real(0.70f, 0.85f));
    p.price = static_cast<float>(p.area) * real(0.6f, 2.5f);
    p.rent = static_cast<float>(p.area) * real(0.02f, 0.05f);
    p.averagePrice = p.price / p.area;
    p.averageReal = p.price / p.realArea;
    p.garden = uniform(0, 9) == 0 ? static_cast<float>(uniform(50, 500)) : 0;
    p.key = uniform(0, 2) == 0 ? big5("有匙") : "";
    p.ss = big5("實用靚裝");
    p.ownerName = big5("業主") + std::to_string(uniform(0, 9999));
    p.contact = std::to_string(uniform(20000000, 99999999));
    for (int n = uniform(0, 3); n > 0; --n) p.contacts.append(dbReference<Contact>(contact()));
    for (int n = uniform(0, 5); n > 0; --n) {
      Event e;
      e.transDate = dbDateTime(someDay(yearSeconds));
      e.employee = some<Employee>(employees_);
      e.description = big5("睇樓");
      p.events.append(dbReference<Event>(add(e)));
    }
    return add(p);
  }
  template <class Deal>
  void deal() {
    Deal d;
    d.property = some<Property>(properties_);
    d.createEmployee = some<Employee>(employees_);
    d.transDate = dbDateTime(someDay(5 * yearSeconds));
    d.agent = big5("本行");
    d.buy = big5("買家");
    d.sell = big5("賣家");
    d.price = std::is_same_v<Deal, History> ? real(200, 3000) : real(8, 80);
    add(d);
  }
  void message() {
    EmpMsg m;
    m.from = some<Employee>(employees_);
    m.to = uniform(0, 3) == 0 ? dbReference<Employee>() : some<Employee>(employees_);
    m.transDate = dbDateTime(someDay(yearSeconds));
    m.message = big5("開會") + "\r\n" + big5("三點");
    add(m);
  }

  dbDatabase& db_;
  std::mt19937 random_;
  int32_t now_ = dbDateTime::current().stamp;
  std::vector<oid_t> categories_, types_, directions_, details_, districts_, employees_, buildings_, properties_;
};

// ------------------------------------------------------------------ cases

struct Case {
  std::string name;
  std::function<void(WWWconnection&)> write;      // writes the request
  std::function<dbCompiledQuery()> serverQuery;    // what the server runs for it
};

template <class T>
std::function<dbCompiledQuery()> compiled(dbQuery query) {
  return [query] { return dbCompileQuery(T::dbDescriptor(), query); };
}

int32_t deepOffset(int total) { return std::max(0, (total - 40) / 32 * 32); }

int countOn(dbDatabase& db, const dbCompiledQuery& q) {
  db.beginTransaction(dbSharedLock);
  const int n = static_cast<int>(dbRunCompiledQuery(db.connection(), q).size());
  db.commit();
  return n;
}

std::vector<Case> makeCases(dbDatabase& db, int32_t dealsTo) {
  std::vector<Case> cases;
  db.beginTransaction(dbSharedLock);
  dbCursor<Category> category(dbCursorViewOnly, &db);
  category.select(dbQuery("order by id"));
  const std::string categoryOid = std::to_string(category.currentOid());
  db.commit();
  const std::string buildingName = big5("海景花園") + "1";
  const std::vector<std::pair<std::string, std::string>> criteria{
      {"none", ""},
      {"lookup", "category=" + categoryOid},
      {"building like", "building.name like '%" + buildingName + "%'"},
      {"price range", "price>=1000 and price<=2000"},
      {"area range", "area>=800 and area<=1200"},
      {"unit price range", "price*10000/area>=12000 and price*10000/area<=15000"},
      {"contacts exists", "exists i:(contacts[i].tel like '%888%')"},
  };
  auto property = [&](const std::string& label, const std::string& condition, int32_t sort, bool deep) {
    PropertyListRequest r;
    r.condition = condition;
    r.grossArea = true;
    r.sort = sort;
    auto query = compiled<Property>(propertyListQuery(r));
    r.offset = deep ? deepOffset(countOn(db, query())) : 0;
    cases.push_back({"Property " + label + " sort " + std::to_string(sort) + (deep ? " deep" : " first"),
                     [r](WWWconnection& con) { writePropertyListRequest(con, r); }, query});
  };
  for (const auto& [label, condition] : criteria)
    for (bool deep : {false, true}) property(label, condition, 0, deep);
  for (int32_t sort = 1; sort <= 13; ++sort)
    for (bool deep : {false, true}) property("none", "", sort, deep);
  for (int32_t sort : {4, 8}) property("none net", "", sort, false);

  auto deals = [&](DealKind kind, auto tag, int8_t sort, bool deep) {
    using Deal = decltype(tag);
    DealListRequest r;
    r.dealt = {dealsTo - yearSeconds, dealsTo};
    r.sort = sort;
    auto query = compiled<Deal>(dealListQuery(r));
    r.offset = deep ? deepOffset(countOn(db, query())) : 0;
    cases.push_back({std::string(dealListName(kind)) + " year sort " + std::to_string(sort) + (deep ? " deep" : " first"),
                     [kind, r](WWWconnection& con) { writeDealListRequest(con, kind, r); }, query});
  };
  for (int8_t sort : {1, -1, 4, 9})
    for (bool deep : {false, true}) {
      deals(DealKind::sale, History{}, sort, deep);
      deals(DealKind::rent, Rent{}, sort, deep);
    }
  return cases;
}

// ------------------------------------------------------------------ running

// One client's session: sends the case's request and waits for the reply.
double timeRequest(testserver::TestClient& client, const std::function<void(WWWconnection&)>& write) {
  const auto start = Clock::now();
  write(client.con);
  if (!client.request(command::list)) {
    std::fprintf(stderr, "the server closed the connection\n");
    std::exit(1);
  }
  return msSince(start);
}

double directMedian(dbDatabase& db, const dbCompiledQuery& query, int repetitions) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    db.beginTransaction(dbSharedLock);
    const auto start = Clock::now();
    dbRunCompiledQuery(db.connection(), query);
    times.push_back(msSince(start));
    db.commit();
  }
  return median(times);
}

double serverMedian(int port, const std::function<void(WWWconnection&)>& write, int clients, int repetitions) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      testserver::TestClient client(port);
      timeRequest(client, write);  // warm the connection
      for (int i = 0; i < repetitions; ++i) times[static_cast<std::size_t>(c)].push_back(timeRequest(client, write));
    });
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
  return median(all);
}

void printPlan(dbDatabase& db, const dbCompiledQuery& query) {
  std::printf("%s\n", query.sql.c_str());
  db.beginTransaction(dbSharedLock);
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "EXPLAIN QUERY PLAN " + query.sql;
  if (sqlite3_prepare_v2(db.connection(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW)
      std::printf("  plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
  sqlite3_finalize(stmt);
  db.commit();
}

int32_t latestDeal(dbDatabase& db) {
  db.beginTransaction(dbSharedLock);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.connection(), "SELECT max(\"transDate\") FROM \"History\"", -1, &stmt, nullptr);
  int32_t latest = dbDateTime::current().stamp;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
    latest = static_cast<int32_t>(sqlite3_column_int64(stmt, 0));
  sqlite3_finalize(stmt);
  db.commit();
  return latest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: list_bench <folder> [repetitions] [case filter]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  const std::string filter = argc > 3 ? argv[3] : "";
  std::filesystem::create_directories(folder);
  const bool seeded = std::filesystem::exists(folder / "Kestrelon.mem");
  registerRecordTables();
  dbDatabase db;
  if (!db.open("Kestrelon", (folder / "Kestrelon.mem").c_str())) return 1;
  if (!seeded) Seeder(db).run();

  CommandTable table;
  table[command::list] = handleList;
  TolvarServerApi server(db, std::move(table));
  ServerThread serverThread(server, db, 8);
  if (!serverThread.start("localhost:0")) return 1;

  const std::vector<Case> cases = makeCases(db, latestDeal(db));
  std::printf("%-40s %8s %10s %10s %6s %12s\n", "case", "total", "server ms", "direct ms", "ratio", "8 clients ms");
  for (const Case& c : cases) {
    if (c.name.find(filter) == std::string::npos) continue;
    const dbCompiledQuery query = c.serverQuery();
    if (!query.ok) {
      std::printf("%-40s malformed: %s\n", c.name.c_str(), query.error.c_str());
      continue;
    }
    if (!filter.empty() && query.ok) printPlan(db, query);
    const int total = countOn(db, query);
    const double direct = directMedian(db, query, repetitions);
    const double one = serverMedian(server.port(), c.write, 1, repetitions);
    const double eight = serverMedian(server.port(), c.write, 8, std::max(2, repetitions / 2));
    std::printf("%-40s %8d %10.2f %10.2f %6.2f %12.2f%s\n", c.name.c_str(), total, one, direct, one / direct, eight,
                one < 50 && one <= 1.5 * direct ? "" : "  MISS");
    std::fflush(stdout);
  }
  serverThread.stop();
  db.close();
  return 0;
}
