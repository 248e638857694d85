// The list command over loopback, case by case, next to the best SQL written
// by hand for the same page and total (the count, and the page's rows with
// every name they show) run directly on the same database file: one client
// (in turn with the hand-written SQL, so that both see the same load), then
// eight at once. Prints one table line per case with the medians, the
// loopback round trip of an empty reply, and the target (3 x the
// hand-written SQL plus one round trip). Every case also checks that the
// server's total and rows are the hand-written SQL's, and each line says
// what it misses: the rows, 3 x (hand-written SQL + round trip) on any page,
// or 50 ms.
//
//   list_bench <folder>[,<folder>...] [repetitions, default 15] [case filter]
//
// With several folders (a file of 100,000 properties and one of a million)
// the cases run on each in turn, then print side by side: server, hand SQL
// and ratio on every file.
//
// A filter runs only the cases whose name contains it, and prints their
// hand-written SQL and SQLite's plan for it.
//
// The folder's "Kestrelon.mem" is used as it stands when it exists (seeded
// by seed_database, at any size); otherwise it is created and seeded here
// through the database layer: 50 districts, 2,000 buildings, 100,000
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
#include <variant>
#include <vector>

#include <sqlite3.h>

#include "db/cursor.h"
#include "platform/big5.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/handlers/list/list_handler.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "shared/format/concat.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"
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

// One key of a hand-written order: a column expression and its direction.
struct Key {
  std::string column;
  bool descending = false;
};
using Keys = std::vector<Key>;

std::string orderText(const Keys& keys, bool reversed) {
  std::string text;
  for (const Key& k : keys) text += (text.empty() ? "" : ", ") + k.column + (k.descending != reversed ? " DESC" : "");
  return text;
}

// The hand-written SQL of one case: the count, and the page (the keys of the
// page's rows in order, then every value its rows show, names joined).
struct HandQuery {
  std::string from;   // FROM ... with the joins the condition and keys need
  std::string where;  // "" or "WHERE ..."
  std::vector<dbQuery::Value> params;
  Keys keys;          // the order, ties by the row key last
  std::string rowColumns;  // the row's values over alias r (the row) and the joins below
  std::string rowJoins;
  // The page read off the order's index instead, the condition's columns kept
  // from their indexes (the better plan near the ends of a broad selection);
  // empty when the condition has no other plan.
  std::string walkWhere = {};
  // The count's FROM when the order's joins are not needed there.
  std::string countFrom = {};
  // The page with the count in one statement (count(*) OVER ()) is a plan
  // too, for a condition costly to evaluate twice.
  bool oneStatement = false;
};

using WriteRequest = std::function<void(WWWconnection&)>;

struct Case {
  std::string name;
  WriteRequest write;  // writes the request
  int32_t offset = 0;
  bool deals = false;
  HandQuery hand;
};

// A statement with values bound, stepped row by row; finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql, const std::vector<dbQuery::Value>& params) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "bad SQL: %s\n%s\n", sqlite3_errmsg(db), sql.c_str());
      std::exit(1);
    }
    for (const auto& v : params) bind(v);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  void bind(const dbQuery::Value& v) {
    if (const auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(stmt_, next_, *n);
    else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(stmt_, next_, *d);
    else sqlite3_bind_text(stmt_, next_, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
    ++next_;
  }
  bool step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  // Reads every value of the row, as a client of the SQL would.
  std::size_t touchRow() const {
    std::size_t bytes = 0;
    for (int c = 0; c < sqlite3_column_count(stmt_); ++c) {
      sqlite3_column_text(stmt_, c);
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c));
    }
    return bytes;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int next_ = 1;
};

std::string handCountSql(const HandQuery& q) {
  return "SELECT count(*) " + (q.countFrom.empty() ? q.from : q.countFrom) + " " + q.where;
}

// The page by hand: the keys off the order (from the end for the second
// half), then the rows' values for those keys alone.
std::string handPageSql(const HandQuery& q, bool reversed, bool walk) {
  return "SELECT " + q.rowColumns + " FROM (SELECT r._oid AS k " + q.from + " " + (walk ? q.walkWhere : q.where) +
         " ORDER BY " +
         orderText(q.keys, reversed) + " LIMIT ? OFFSET ?) AS page JOIN " + q.rowJoins + " ORDER BY " +
         orderText(q.keys, reversed);
}

struct HandResult {
  int64_t total = 0;
  std::vector<oid_t> oids;
};

// The page and the count in one statement.
HandResult runHandInOne(dbDatabase& db, const HandQuery& q, int32_t offset, int32_t pageSize) {
  HandResult result;
  const std::string sql = "SELECT " + q.rowColumns + ", page.n FROM (SELECT r._oid AS k, count(*) OVER () AS n " +
                          q.from + " " + q.where + " ORDER BY " + orderText(q.keys, false) +
                          " LIMIT ? OFFSET ?) AS page JOIN " + q.rowJoins + " ORDER BY " + orderText(q.keys, false);
  Statement page(db.connection(), sql, q.params);
  page.bind(int64_t{pageSize});
  page.bind(int64_t{offset});
  while (page.step()) {
    page.touchRow();
    result.oids.push_back(static_cast<oid_t>(page.integer(0)));
    result.total = page.integer(static_cast<int>(std::count(q.rowColumns.begin(), q.rowColumns.end(), ',')) + 1);
  }
  return result;
}

HandResult runHand(dbDatabase& db, const HandQuery& q, int32_t offset, int32_t pageSize, bool walk = false) {
  HandResult result;
  {
    Statement count(db.connection(), handCountSql(q), q.params);
    if (count.step()) result.total = count.integer(0);
  }
  if (offset < 0 || offset >= result.total) return result;
  const int64_t limit = std::min<int64_t>(pageSize, result.total - offset);
  const int64_t fromEnd = result.total - offset - limit;
  const bool reversed = fromEnd < offset;
  Statement page(db.connection(), handPageSql(q, reversed, walk), q.params);
  page.bind(limit);
  page.bind(reversed ? fromEnd : int64_t{offset});
  while (page.step()) {
    page.touchRow();
    result.oids.push_back(static_cast<oid_t>(page.integer(0)));
  }
  if (reversed) std::reverse(result.oids.begin(), result.oids.end());
  return result;
}

const char* const propertyRowColumns =
    "r._oid, c.name, r.\"key\", d.name, b.name, t.name, de.name, r.floor, r.unit, r.area, r.price, r.rent, "
    "r.garden, r.pool, r.park";
const char* const propertyRowJoins =
    "Property r ON r._oid = page.k LEFT JOIN Category c ON c._oid = r.category LEFT JOIN Building b ON "
    "b._oid = r.building LEFT JOIN District d ON d._oid = b.district LEFT JOIN Type t ON t._oid = r.type "
    "LEFT JOIN Detail de ON de._oid = r.detail";

// The property orders by hand, ties by the row key in the last key's direction.
Keys propertyKeys(int32_t sort, bool gross) {
  auto one = [](const char* column, bool descending) { return Keys{{column, descending}, {"r._oid", descending}}; };
  switch (sort) {
    case 0: return {{"r.building"}, {"r.floor"}, {"r.unit"}, {"r._oid"}};
    case 1: case 2: return one("r.\"key\"", sort == 2);
    case 3: case 4: return one(gross ? "r.area" : "r.realArea", sort == 4);
    case 5: case 6: return one("r.price", sort == 6);
    case 7: case 8: return one(gross ? "r.averagePrice" : "r.averageReal", sort == 8);
    case 9: case 10: return one("r.rent", sort == 10);
    case 11: case 12: return one("r.garden", sort == 12);
    default: return one("r.lastUpdate", true);
  }
}

// The deal orders by hand; the joins they need are in the deal's FROM.
Keys dealKeys(int8_t sort) {
  auto one = [](const char* column, bool descending) { return Keys{{column, descending}, {"r._oid", descending}}; };
  switch (sort) {
    case 1: case -1: return one("r.transDate", sort == 1);
    case 4: case -4: return one("b.name", sort < 0);
    case 9: case -9: return one("r.price", sort < 0);
    default: return {{"r._oid"}};
  }
}

struct Criterion {
  std::string label;
  std::string condition;  // as the client sends it
  std::string where;      // by hand, over r
  std::vector<dbQuery::Value> params;
  std::string walkWhere = {};  // the same, kept from the indexes
  bool oneStatement = false;   // see HandQuery
};

enum class Depth { first, middle, last };
const char* depthName(Depth d) { return d == Depth::first ? " first" : d == Depth::middle ? " mid" : " deep"; }

int32_t offsetAt(Depth depth, int64_t total) {
  if (depth == Depth::first) return 0;
  if (depth == Depth::middle) return static_cast<int32_t>(total / 2 / 32 * 32);
  return static_cast<int32_t>(std::max<int64_t>(0, (total - 40) / 32 * 32));
}

int64_t handTotal(dbDatabase& db, const HandQuery& q) {
  db.beginTransaction(dbSharedLock);
  const int64_t total = runHand(db, q, -1, 0).total;
  db.commit();
  return total;
}

// The oid of the first row of a lookup table in id order.
template <class T>
oid_t firstLookup(dbDatabase& db) {
  db.beginTransaction(dbSharedLock);
  dbCursor<T> cursor(dbCursorViewOnly, &db);
  cursor.select(dbQuery("order by id"));
  const oid_t oid = cursor.currentOid();
  db.commit();
  return oid;
}

std::vector<Case> makeCases(dbDatabase& db, int32_t dealsTo, int32_t changedTo) {
  std::vector<Case> cases;
  const oid_t categoryOid = firstLookup<Category>(db);
  const oid_t typeOid = firstLookup<Type>(db), districtOid = firstLookup<District>(db);
  const std::string buildingName = "%" + big5("海景花園") + "%";
  const std::vector<Criterion> criteria{
      {"none", "", "", {}},
      {"lookup", "category=" + std::to_string(categoryOid), "WHERE r.category = ?", {int64_t{categoryOid}},
       "WHERE +r.category = ?"},
      {"building like", "building.name like '" + buildingName + "'",
       "WHERE r.building IN (SELECT _oid FROM Building WHERE kestrelon_like(name, ?))", {buildingName},
       "WHERE +r.building IN (SELECT _oid FROM Building WHERE kestrelon_like(name, ?))"},
      {"price range", "price>=1000 and price<=2000", "WHERE r.price BETWEEN 1000 AND 2000", {},
       "WHERE +r.price BETWEEN 1000 AND 2000"},
      {"area range", "area>=800 and area<=1200", "WHERE r.area BETWEEN 800 AND 1200", {},
       "WHERE +r.area BETWEEN 800 AND 1200"},
      {"unit price range", "price*10000/area>=12000 and price*10000/area<=15000",
       "WHERE r.price * 10000 / r.area BETWEEN 12000 AND 15000", {}},
      {"contacts exists", "exists i:(contacts[i].tel like '%888%')",
       "WHERE r._oid IN (SELECT pc.owner FROM \"Property.contacts\" pc JOIN Contact c ON c._oid = pc.ref "
       "WHERE kestrelon_like(c.tel, ?))",
       {std::string("%888%")},
       "WHERE +r._oid IN (SELECT pc.owner FROM \"Property.contacts\" pc JOIN Contact c ON c._oid = pc.ref "
       "WHERE kestrelon_like(c.tel, ?))",
       true},
      {"district+type", "type=" + std::to_string(typeOid) + " and building.district=" + std::to_string(districtOid),
       "WHERE +r.type = ? AND r.building IN (SELECT _oid FROM Building WHERE district = ?)",
       {int64_t{typeOid}, int64_t{districtOid}}},
      {"realArea+rent", "realArea>=500 and rent>=10", "WHERE +r.realArea >= 500 AND +r.rent >= 10", {}},
      {"area 500-700", "area>=500 and area<=700", "WHERE r.area BETWEEN 500 AND 700", {},
       "WHERE +r.area BETWEEN 500 AND 700"},
  };
  // Texts searched anywhere in them, as the search window sends them; by
  // hand, the rows the word index names, matched by the Big5 like.
  auto words = [](const char* table) { return std::string("_kestrelon_words_") + table; };
  auto wordsHold = [&](const char* table, const std::string& key) {
    return key + " IN (SELECT rowid FROM " + words(table) + " WHERE " + words(table) + " MATCH ?)";
  };
  auto text = [&](const char* field, const char* utf8) {
    const std::string pattern = "%" + big5(utf8) + "%";
    const std::string match = std::string("{") + field + "} : (\"" + big5(utf8) + "\")";
    const std::string like = std::string("kestrelon_like(r.\"") + field + "\", ?)";
    return Criterion{std::string(field) + " like", std::string(field) + " like '" + pattern + "'",
                     "WHERE " + wordsHold("Property", "r._oid") + " AND " + like, {match, pattern},
                     "WHERE " + wordsHold("Property", "+r._oid") + " AND " + like};
  };
  const std::string contactName = "%" + big5("陳大文") + "%";
  auto contactWhere = [&](const std::string& key) {
    return "WHERE (" + wordsHold("Property", key) + " AND kestrelon_like(r.contact, ?)) OR " + key +
           " IN (SELECT pc.owner FROM \"Property.contacts\" pc JOIN Contact c ON c._oid = pc.ref "
           "WHERE " + wordsHold("Contact", "c._oid") + " AND kestrelon_like(c.name, ?))";
  };
  const std::vector<Criterion> texts{
      text("ownerName", "陳大文"),
      text("remark", "業主"),
      text("ss", "靚裝"),
      text("hint", "有匙"),
      {"contact name", "(contact like '" + contactName + "' or exists i:(contacts[i].name like '" + contactName + "'))",
       contactWhere("r._oid"),
       {"{contact} : (\"" + big5("陳大文") + "\")", contactName, "{name} : (\"" + big5("陳大文") + "\")", contactName},
       contactWhere("+r._oid")},
  };
  auto property = [&](const Criterion& c, int32_t sort, bool gross, Depth depth) {
    HandQuery hand{"FROM Property r", c.where, c.params, propertyKeys(sort, gross), propertyRowColumns,
                   propertyRowJoins, c.walkWhere, "", c.oneStatement};
    const PropertyListRequest r{.condition = c.condition, .grossArea = gross, .sort = sort,
                                .offset = offsetAt(depth, handTotal(db, hand))};
    cases.push_back({"Property " + c.label + (gross ? "" : " net") + " sort " + std::to_string(sort) + depthName(depth),
                     [r](WWWconnection& con) { writePropertyListRequest(con, r); }, r.offset, false, hand});
  };
  for (const Criterion& c : criteria)
    for (Depth depth : {Depth::first, Depth::last}) property(c, 0, true, depth);
  for (int32_t sort = 1; sort <= 13; ++sort)
    for (Depth depth : {Depth::first, Depth::last}) property(criteria[0], sort, true, depth);
  for (int32_t sort : {4, 8}) property(criteria[0], sort, false, Depth::first);
  property(criteria[0], 5, true, Depth::middle);
  property(criteria[3], 0, true, Depth::middle);
  property(criteria[7], 0, true, Depth::middle);
  for (Depth depth : {Depth::first, Depth::middle, Depth::last}) {
    property(criteria[7], 6, true, depth);
    property(criteria[8], 10, false, depth);
    property(criteria[9], 6, true, depth);
  }
  property(criteria[5], 0, true, Depth::middle);
  property(criteria[6], 0, true, Depth::middle);
  for (const Criterion& c : texts)
    for (Depth depth : {Depth::first, Depth::middle, Depth::last}) property(c, 0, true, depth);

  // Properties changed over the last quarter, by any employee or by one.
  auto changed = [&](int32_t employee, Depth depth) {
    const int32_t from = changedTo - yearSeconds / 4;
    HandQuery hand{"FROM Property r",
                   employee ? "WHERE +r.lastUpdate BETWEEN ? AND ? AND r.updateEmployee = ?"
                            : "WHERE r.lastUpdate BETWEEN ? AND ?",
                   {int64_t{from}, int64_t{changedTo}},
                   {{"r.lastUpdate", true}, {"r._oid", true}},
                   propertyRowColumns,
                   propertyRowJoins};
    if (employee) hand.params.push_back(int64_t{employee});
    const ChangedPropertyListRequest r{.employee = employee, .changed = {from, changedTo},
                                       .offset = offsetAt(depth, handTotal(db, hand))};
    cases.push_back({std::string("Changed quarter") + (employee ? " one employee" : "") + depthName(depth),
                     [r](WWWconnection& con) { writeChangedPropertyListRequest(con, r); }, r.offset, false, hand});
  };
  const oid_t employeeOid = firstLookup<Employee>(db);
  for (Depth depth : {Depth::first, Depth::middle, Depth::last}) {
    changed(0, depth);
    changed(static_cast<int32_t>(employeeOid), depth);
  }

  auto deals = [&](DealKind kind, int8_t sort, Depth depth) {
    const std::string table(dealListName(kind));
    const std::string dealColumns =
        "r._oid, r.transDate, t.name, d.name, b.name, p.floor, p.unit, p.area, p.realArea, r.price, p.garden, p.pool";
    const std::string dealJoins =
        table + " r ON r._oid = page.k LEFT JOIN Property p ON p._oid = r.property LEFT JOIN Building b ON "
        "b._oid = p.building LEFT JOIN District d ON d._oid = b.district LEFT JOIN Type t ON t._oid = p.type";
    const std::string from = "FROM " + table + " r" +
                             (std::abs(sort) == 4 ? " LEFT JOIN Property p ON p._oid = r.property LEFT JOIN Building b "
                                                    "ON b._oid = p.building"
                                                  : "");
    HandQuery hand{from, "WHERE r.transDate BETWEEN ? AND ?", {int64_t{dealsTo - yearSeconds}, int64_t{dealsTo}},
                   dealKeys(sort), dealColumns, dealJoins,
                   std::abs(sort) == 9 ? "WHERE +r.transDate BETWEEN ? AND ?" : "", "FROM " + table + " r"};
    const DealListRequest r{.dealt = {dealsTo - yearSeconds, dealsTo}, .condition = "", .sort = sort,
                            .offset = offsetAt(depth, handTotal(db, hand))};
    cases.push_back({table + " year sort " + std::to_string(sort) + depthName(depth),
                     [kind, r](WWWconnection& con) { writeDealListRequest(con, kind, r); }, r.offset, true, hand});
  };
  for (int8_t sort : {1, -1, 4, 9})
    for (Depth depth : {Depth::first, Depth::last})
      for (DealKind kind : {DealKind::sale, DealKind::rent}) deals(kind, sort, depth);
  deals(DealKind::sale, 4, Depth::middle);
  deals(DealKind::rent, 4, Depth::middle);
  return cases;
}

// ------------------------------------------------------------------ running

// One client's session: sends the case's request and waits for the reply.
class Client {
 public:
  explicit Client(int port) : client_(port) {
    if (!client_.connected()) {
      std::fprintf(stderr, "cannot connect\n");
      std::exit(1);
    }
  }
  double timeRequest(const WriteRequest& write) {
    const auto start = Clock::now();
    write(client_.con);
    if (!client_.request(command::list)) {
      std::fprintf(stderr, "the server closed the connection\n");
      std::exit(1);
    }
    return msSince(start);
  }
  // The total and the rows' oids of the last reply.
  HandResult lastReply(bool deals) {
    HandResult result;
    auto take = [&](const auto& page) {
      result.total = page.total;
      for (const auto& row : page.rows) result.oids.push_back(static_cast<oid_t>(std::stoll(row.oid)));
    };
    if (deals) take(readDealListReply(client_.con));
    else take(readPropertyListReply(client_.con));
    return result;
  }

 private:
  testserver::TestClient client_;
};

// The medians of one client's request and of the best hand-written plan,
// taken in turn so that both see the same load on the machine.
struct Medians {
  double server = 0, hand = 0;
};
Medians alternatingMedians(dbDatabase& db, int port, const Case& c, int repetitions) {
  enum class Plan { sorted, walked, inOne };
  std::vector<Plan> plans{Plan::sorted};
  if (!c.hand.walkWhere.empty()) plans.push_back(Plan::walked);
  if (c.hand.oneStatement) plans.push_back(Plan::inOne);
  std::vector<std::vector<double>> handTimes(plans.size());
  std::vector<double> serverTimes;
  Client client(port);
  client.timeRequest(c.write);  // warm the connection
  // Each timed run follows an untimed one of the same: the server's threads
  // then wait for no wake-up on a busy machine, as the hand-written SQL,
  // run on this thread, never does.
  for (int i = 0; i < repetitions; ++i) {
    for (std::size_t p = 0; p < plans.size(); ++p) {
      for (int run = 0; run < 2; ++run) {
        db.beginTransaction(dbSharedLock);
        const auto start = Clock::now();
        if (plans[p] == Plan::inOne) runHandInOne(db, c.hand, c.offset, defaultListPageSize);
        else runHand(db, c.hand, c.offset, defaultListPageSize, plans[p] == Plan::walked);
        if (run == 1) handTimes[p].push_back(msSince(start));
        db.commit();
      }
    }
    client.timeRequest(c.write);
    serverTimes.push_back(client.timeRequest(c.write));
  }
  Medians m{median(serverTimes), median(handTimes[0])};
  for (const auto& times : handTimes) m.hand = std::min(m.hand, median(times));
  return m;
}

double serverMedian(int port, const WriteRequest& write, int clients, int repetitions) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      Client client(port);
      client.timeRequest(write);  // warm the connection
      for (int i = 0; i < repetitions; ++i) times[static_cast<std::size_t>(c)].push_back(client.timeRequest(write));
    });
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
  return median(all);
}

// True when the server answers the case with the hand-written SQL's total and rows.
bool sameAsHand(dbDatabase& db, int port, const Case& c) {
  Client client(port);
  client.timeRequest(c.write);
  const HandResult server = client.lastReply(c.deals);
  db.beginTransaction(dbSharedLock);
  const HandResult hand = runHand(db, c.hand, c.offset, defaultListPageSize);
  db.commit();
  return server.total == hand.total && server.oids == hand.oids;
}

void printPlan(dbDatabase& db, const std::string& sql, const std::vector<dbQuery::Value>& params) {
  std::printf("%s\n", sql.c_str());
  db.beginTransaction(dbSharedLock);
  {
    Statement plan(db.connection(), "EXPLAIN QUERY PLAN " + sql, params);
    while (plan.step()) std::printf("  plan: %s\n", plan.text(3).c_str());
  }
  db.commit();
}

// The latest date of a column; today when the table is empty.
int32_t latest(dbDatabase& db, const std::string& table, const std::string& column) {
  db.beginTransaction(dbSharedLock);
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "SELECT max(\"" + column + "\") FROM \"" + table + "\"";
  sqlite3_prepare_v2(db.connection(), sql.c_str(), -1, &stmt, nullptr);
  int32_t latest = dbDateTime::current().stamp;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
    latest = static_cast<int32_t>(sqlite3_column_int64(stmt, 0));
  sqlite3_finalize(stmt);
  db.commit();
  return latest;
}

int64_t propertyCount(dbDatabase& db) {
  db.beginTransaction(dbSharedLock);
  Statement count(db.connection(), "SELECT count(*) FROM Property", {});
  const int64_t n = count.step() ? count.integer(0) : 0;
  db.commit();
  return n;
}

// One case's medians on one file.
struct Figures {
  std::string name;
  double server = 0, hand = 0, roundTrip = 0;
  bool same = true;
  double ratio() const { return server / (hand + roundTrip); }
  // What the case misses: 3 x (hand-written SQL + round trip), 50 ms.
  std::string misses() const {
    std::string text = same ? "" : "  DIFFERENT ROWS";
    if (ratio() > 3) text += "  over 3x";
    if (server >= 50) text += "  over 50 ms";
    return text;
  }
};

// Runs the cases on the database in folder (seeding it first when it has no
// file) with a server of its own, printing one line per case.
std::vector<Figures> runFolder(const std::filesystem::path& folder, int repetitions, const std::string& filter) {
  std::filesystem::create_directories(folder);
  const bool seeded = std::filesystem::exists(folder / "Kestrelon.mem");
  dbDatabase db;
  if (!db.open("Kestrelon", (folder / "Kestrelon.mem").c_str())) std::exit(1);
  if (!seeded) Seeder(db).run();

  SessionRegistry logins;
  ServerLog log;
  HandlerContext handlers(logins, log);  // the default page size throughout
  CommandTable table;
  table[command::list] = [&handlers](WWWconnection& con) { return handleList(con, handlers); };
  TolvarServerApi server(db, std::move(table));
  // A slow case (a condition that reads every row of a large file, with
  // eight clients at once) may take longer than a server lets a command or
  // a session without login run; the benchmark measures it whole.
  server.workTimeLimit = std::chrono::milliseconds(-1);
  server.loginTimeLimit = std::chrono::milliseconds(-1);
  ServerThread serverThread(server, db, 8);
  if (!serverThread.start("localhost:0")) std::exit(1);

  const std::vector<Case> cases =
      makeCases(db, latest(db, "History", "transDate"), latest(db, "Property", "lastUpdate"));
  // One loopback round trip through the serve loop: a list name that the
  // server does not know gets the end marker alone.
  const double roundTrip = serverMedian(
      server.port(), [](WWWconnection& con) { con.writeString("Contact"); }, 1, std::max(repetitions, 51));
  std::printf("%s: %lld properties, page size %d, round trip %.3f ms\n", folder.c_str(),
              static_cast<long long>(propertyCount(db)), defaultListPageSize, roundTrip);
  std::printf("%-42s %8s %10s %9s %10s %6s %12s\n", "case", "total", "server ms", "hand ms", "target ms", "ratio",
              "8 clients ms");
  std::vector<Figures> figures;
  for (const Case& c : cases) {
    if (c.name.find(filter) == std::string::npos) continue;
    if (!filter.empty()) printPlan(db, handPageSql(c.hand, false, false), c.hand.params);
    Figures f{c.name};
    f.same = sameAsHand(db, server.port(), c);
    const int64_t total = handTotal(db, c.hand);
    const Medians m = alternatingMedians(db, server.port(), c, repetitions);
    f.hand = m.hand;
    f.server = m.server;
    f.roundTrip = roundTrip;
    // Eight clients at once only where one takes less than a second.
    const double eight =
        f.server < 1000 ? serverMedian(server.port(), c.write, 8, std::max(2, repetitions / 2)) : -1;
    std::printf("%-42s %8lld %10.2f %9.2f %10.2f %6.2f %12.2f%s\n", c.name.c_str(), static_cast<long long>(total),
                f.server, f.hand, 3 * (f.hand + roundTrip), f.ratio(), eight, f.misses().c_str());
    std::fflush(stdout);
    figures.push_back(f);
  }
  serverThread.stop();
  db.close();
  return figures;
}

// The cases side by side over every file: server, hand-written SQL and
// their ratio on each, and what each misses.
void printSideBySide(const std::vector<std::string>& folders, const std::vector<std::vector<Figures>>& runs) {
  std::printf("\n%-42s", "case");
  for (const auto& folder : folders) std::printf(" | %-26s", std::filesystem::path(folder).filename().c_str());
  std::printf("\n%-42s", "");
  for (std::size_t i = 0; i < folders.size(); ++i) std::printf(" | %9s %8s %7s", "server ms", "hand ms", "ratio");
  std::printf("\n");
  for (std::size_t c = 0; c < runs.front().size(); ++c) {
    std::printf("%-42s", runs.front()[c].name.c_str());
    std::string misses;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (c >= runs[r].size()) continue;
      const Figures& f = runs[r][c];
      std::printf(" | %9.2f %8.2f %7.2f", f.server, f.hand, f.ratio());
      if (!f.misses().empty()) misses += concat({" ", std::filesystem::path(folders[r]).filename().string(), ":", f.misses()});
    }
    std::printf("%s\n", misses.c_str());
  }
}

// Folders given as one argument, separated by commas.
std::vector<std::string> splitFolders(const std::string& text) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    folders.push_back(text.substr(start, comma - start));
  folders.push_back(text.substr(start));
  return folders;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: list_bench <folder>[,<folder>...] [repetitions] [case filter]\n");
    return 2;
  }
  const std::vector<std::string> folders = splitFolders(argv[1]);
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  const std::string filter = argc > 3 ? argv[3] : "";
  registerRecordTables();
  std::vector<std::vector<Figures>> runs;
  for (const auto& folder : folders) runs.push_back(runFolder(folder, repetitions, filter));
  if (runs.size() > 1) printSideBySide(folders, runs);
  return 0;
}
