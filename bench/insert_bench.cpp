// One-row inserts through the insert command over loopback, table by table,
// next to the same row inserted by hand-written SQL in a transaction of its
// own on the same file (the server's own connection settings, so the same
// sync of the log at every commit): one client, blocks of the two alternating
// so that both see the file grow alike. Prints per table: server inserts/s,
// hand SQL inserts/s and their ratio, and flags a ratio over 2x.
//
//   insert_bench <folder> [rows per block, default 500] [blocks, default 4] [table filter]
//
// The folder's "Kestrelon.mem" is used as it stands when it exists (seeded by
// seed_database, at any size: copy it first, the benchmark adds rows);
// otherwise a new one is made with a few lookups, buildings and employees.
// The hand-written SQL is the plainest that stores the same row: an INSERT
// of its columns (the row key chosen by SQLite) and, for a contact or event,
// the entry in its property's array and the property's stamp.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench_server.h"
#include "seed_records.h"
#include "db/database.h"
#include "db/descriptor.h"
#include "platform/big5.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/database/stored_data_startup.h"
#include "server/handlers/command_table.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/register_tables.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"
#include "support/test_client.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "insert_bench: %s\n", why.c_str());
  std::exit(1);
}

// A prepared statement of the hand-written SQL, kept for the whole run.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
      fail(std::string("bad SQL: ") + sqlite3_errmsg(db) + "\n" + sql);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  void run() {
    if (sqlite3_step(stmt_) != SQLITE_DONE) fail(std::string("hand SQL: ") + sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(std::string("hand SQL: ") + sqlite3_errmsg(db) + "\n" + sql);
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The plain INSERT of a table's columns, as one would write it by hand.
template <class T>
class HandInsert {
 public:
  explicit HandInsert(sqlite3* db) : statement_(db, sql()) {}
  void bind(const T& record) {
    int index = 1;
    for (const auto& f : T::dbDescriptor().getFields()) {
      if (f.type == dbFieldType::ReferenceArray) continue;
      const dbValue v = f.load(&record);
      if (const auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(statement_.get(), index, *n);
      else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(statement_.get(), index, *d);
      else if (const auto* s = std::get_if<std::string>(&v))
        sqlite3_bind_text(statement_.get(), index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      ++index;
    }
  }
  void run(const T& record) {
    bind(record);
    statement_.run();
  }

 private:
  static std::string sql() {
    std::string columns, marks;
    for (const auto& f : T::dbDescriptor().getFields()) {
      if (f.type == dbFieldType::ReferenceArray) continue;
      columns += (columns.empty() ? "" : ", ") + quoted(f.name);
      marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + quoted(T::dbTableName) + " (" + columns + ") VALUES (" + marks + ")";
  }
  Statement statement_;
};

// The server and one logged-in client of it.
class Bench {
 public:
  explicit Bench(const std::filesystem::path& folder) : server_("insert_bench", folder, 1) {
    server_.api().workTimeLimit = std::chrono::milliseconds(-1);
    server_.start();
    client_ = std::make_unique<testserver::TestClient>(server_.port());
    if (!client_->connected() || client_->login() <= 0) fail("login as ADMIN refused");
  }
  ~Bench() { client_.reset(); }
  dbDatabase& db() { return server_.db(); }
  sqlite3* sql() { return server_.db().connection(); }

  WWWconnection& request(const char* table) {
    writeInsertRequestHead(client_->con, table);
    return client_->con;
  }
  // A list of a table the list command does not serve: the end marker alone.
  void emptyList() {
    client_->con.writeString("Contact");
    if (!client_->request(command::list)) fail("the server closed the connection");
  }
  oid_t insert() {
    if (!client_->request(command::insert)) fail("the server closed the connection");
    const int32_t reply = readStatus(client_->con);
    if (reply <= 0) fail("insert refused with " + std::to_string(reply));
    return reply;
  }

 private:
  BenchServer server_;
  std::unique_ptr<testserver::TestClient> client_;
};

std::vector<oid_t> rowKeys(sqlite3* db, const char* table, int limit) {
  std::vector<oid_t> keys;
  Statement select(db, "SELECT _oid FROM " + quoted(table) + " ORDER BY _oid LIMIT " + std::to_string(limit));
  while (sqlite3_step(select.get()) == SQLITE_ROW) keys.push_back(static_cast<oid_t>(sqlite3_column_int64(select.get(), 0)));
  sqlite3_reset(select.get());
  return keys;
}

// Rows a new record may refer to, from the file or made here when it has none.
struct Links : seed::PropertyLinks {
  std::vector<oid_t> districts;
};

Links links(Bench& bench) {
  sqlite3* db = bench.sql();
  auto some = [&](const char* table, auto make) {
    std::vector<oid_t> keys = rowKeys(db, table, 50);
    for (int i = 0; keys.size() < 4; ++i) keys.push_back(make(i));
    return keys;
  };
  seed::Random random(7);
  Links l;
  auto lookup = [&](auto row, const char* table, int i) {
    row.name = big5("項目") + table + std::to_string(i);
    writeLookup(row, bench.request(table));
    return bench.insert();
  };
  l.categories = some("Category", [&](int i) { return lookup(Category{}, "Category", i); });
  l.types = some("Type", [&](int i) { return lookup(Type{}, "Type", i); });
  l.directions = some("Direction", [&](int i) { return lookup(Direction{}, "Direction", i); });
  l.details = some("Detail", [&](int i) { return lookup(Detail{}, "Detail", i); });
  l.districts = some("District", [&](int i) { return lookup(District{}, "District", i); });
  l.employees = some("Employee", [&](int i) {
    writeEmployee(seed::employee(900 + i, random), bench.request("Employee"));
    return bench.insert();
  });
  l.buildings = some("Building", [&](int i) {
    writeBuilding(seed::building(big5("新樓") + std::to_string(i), l.districts[0], random), bench.request("Building"));
    return bench.insert();
  });
  return l;
}

// One table's case: an insert through the server, the same row by hand.
struct Case {
  std::string name;
  std::function<void(int)> server;  // the i-th row through the insert command
  std::function<void(int)> hand;    // the i-th row by hand, in its own transaction
  // A table that an agency keeps small (lookups, buildings, employees): the
  // rows of each block are removed after it, so it keeps the size it had.
  bool keptSmall = false;
};

template <class T>
void handInOwnTransaction(sqlite3* db, HandInsert<T>& insert, const T& record) {
  exec(db, "BEGIN IMMEDIATE");
  insert.run(record);
  exec(db, "COMMIT");
}

// The row i of each table; rows that must be unique by name or id carry i.
struct Rows {
  const Links& links;
  std::size_t firstFlat;  // flats are unique by building, floor and unit: each run has its own
  Property property(int i) const {
    seed::Random random(static_cast<uint64_t>(i) + 11);
    return seed::property(firstFlat + static_cast<std::size_t>(i), links, random);
  }
  template <class L>
  L lookup(int i, const char* who) const {
    L row;
    row.name = big5("名稱") + who + std::to_string(i);
    return row;
  }
  Building building(int i) const {
    seed::Random random(static_cast<uint64_t>(i) + 13);
    return seed::building(big5("測試大廈") + std::to_string(i), links.districts[0], random);
  }
  Employee employee(int i) const {
    seed::Random random(static_cast<uint64_t>(i) + 17);
    Employee e = seed::employee(1000 + i, random);
    e.id = "B" + std::to_string(i);
    return e;
  }
  EmpMsg message(int i) const {
    EmpMsg m;
    m.to = dbReference<Employee>(links.employees[static_cast<std::size_t>(i) % links.employees.size()]);
    m.message = big5("開會三點") + std::to_string(i);
    return m;
  }
  Contact contact(int i) const {
    seed::Random random(static_cast<uint64_t>(i) + 19);
    return seed::contact(random);
  }
  Event event(int i) const {
    seed::Random random(static_cast<uint64_t>(i) + 23);
    return seed::event(links, random);
  }
};

// Every case; `tag` keeps the names and ids of each run apart.
std::vector<Case> makeCases(Bench& bench, const Rows& rows, const std::string& tag, int ownerCount) {
  sqlite3* db = bench.sql();
  std::vector<Case> cases;
  auto lookupCase = [&](auto kind, const char* table) {
    using L = decltype(kind);
    auto hand = std::make_shared<HandInsert<L>>(db);
    cases.push_back({table,
                     [&bench, rows, table, tag](int i) {
                       writeLookup(rows.lookup<L>(i, ("s" + tag).c_str()), bench.request(table));
                       bench.insert();
                     },
                     [db, rows, hand, tag](int i) {
                       L row = rows.lookup<L>(i, ("h" + tag).c_str());
                       row.id = std::to_string(i);
                       handInOwnTransaction(db, *hand, row);
                     },
                     true});
  };
  lookupCase(Category{}, "Category");
  lookupCase(District{}, "District");

  auto building = std::make_shared<HandInsert<Building>>(db);
  cases.push_back({"Building",
                   [&bench, rows, tag](int i) {
                     Building b = rows.building(i);
                     b.name += "s" + tag;
                     writeBuilding(b, bench.request("Building"));
                     bench.insert();
                   },
                   [db, rows, building, tag](int i) {
                     Building b = rows.building(i);
                     b.name += "h" + tag;
                     b.id = std::to_string(i);
                     handInOwnTransaction(db, *building, b);
                   },
                   true});
  auto employee = std::make_shared<HandInsert<Employee>>(db);
  cases.push_back({"Employee",
                   [&bench, rows, tag](int i) {
                     Employee e = rows.employee(i);
                     e.id += "s" + tag;
                     writeEmployee(e, bench.request("Employee"));
                     bench.insert();
                   },
                   [db, rows, employee, tag](int i) {
                     Employee e = rows.employee(i);
                     e.id += "h" + tag;
                     handInOwnTransaction(db, *employee, e);
                   },
                   true});
  auto message = std::make_shared<HandInsert<EmpMsg>>(db);
  cases.push_back({"EmpMsg",
                   [&bench, rows](int i) {
                     writeEmpMsg(rows.message(i), bench.request("EmpMsg"));
                     bench.insert();
                   },
                   [db, rows, message](int i) {
                     EmpMsg m = rows.message(i);
                     m.from = dbReference<Employee>(rows.links.employees[0]);
                     m.transDate = dbDateTime::current();
                     handInOwnTransaction(db, *message, m);
                   }});
  auto property = std::make_shared<HandInsert<Property>>(db);
  cases.push_back({"Property",
                   [&bench, rows](int i) {
                     WWWconnection& con = bench.request("Property");
                     writeProperty(rows.property(i), con);
                     writeCountedContacts(con, {});
                     writeCountedEvents(con, {});
                     bench.insert();
                   },
                   [db, rows, property](int i) {
                     Property p = rows.property(i);
                     p.lastUpdate = dbDateTime::current();
                     handInOwnTransaction(db, *property, p);
                   }});

  // Contacts and events go under properties made for the run, a few under
  // each, as in an agency's book; by hand, the row, its array entry and the
  // property's stamp.
  auto owners = std::make_shared<std::vector<OwnerPrefix>>();
  for (int i = 0; i < ownerCount; ++i) {
    WWWconnection& con = bench.request("Property");
    writeProperty(rows.property(5000000 + i), con);
    writeCountedContacts(con, {});
    writeCountedEvents(con, {});
    owners->push_back({bench.insert(), 0});
  }
  auto subRecord = [&](auto kind, const char* table, const char* arrayTable) {
    using R = decltype(kind);
    auto hand = std::make_shared<HandInsert<R>>(db);
    auto entry = std::make_shared<Statement>(
        db, "INSERT INTO " + quoted(arrayTable) +
                " (owner, pos, ref) SELECT ?1, coalesce(max(pos) + 1, 0), ?2 FROM " + quoted(arrayTable) +
                " WHERE owner = ?1");
    auto stamp = std::make_shared<Statement>(
        db, "UPDATE Property SET version = (version + 1) % 256, lastUpdate = ?, updateEmployee = ? WHERE _oid = ?");
    cases.push_back({table,
                     [&bench, rows, owners, table](int i) {
                       OwnerPrefix& owner = (*owners)[static_cast<std::size_t>(i) % owners->size()];
                       WWWconnection& con = bench.request(table);
                       writeOwnerPrefix(con, owner);
                       if constexpr (std::is_same_v<R, Contact>) writeContact(rows.contact(i), con);
                       else writeEvent(rows.event(i), con);
                       bench.insert();
                       ++owner.version;
                     },
                     [db, rows, hand, entry, stamp, owners](int i) {
                       OwnerPrefix& owner = (*owners)[static_cast<std::size_t>(i) % owners->size()];
                       exec(db, "BEGIN IMMEDIATE");
                       if constexpr (std::is_same_v<R, Contact>) hand->run(rows.contact(i));
                       else hand->run(rows.event(i));
                       const sqlite3_int64 row = sqlite3_last_insert_rowid(db);
                       sqlite3_bind_int64(entry->get(), 1, owner.property);
                       sqlite3_bind_int64(entry->get(), 2, row);
                       entry->run();
                       sqlite3_bind_int64(stamp->get(), 1, dbDateTime::current().stamp);
                       sqlite3_bind_int64(stamp->get(), 2, rows.links.employees[0]);
                       sqlite3_bind_int64(stamp->get(), 3, owner.property);
                       stamp->run();
                       exec(db, "COMMIT");
                       ++owner.version;
                     }});
  };
  subRecord(Contact{}, "Contact", "Property.contacts");
  subRecord(Event{}, "Event", "Property.events");
  return cases;
}

// Hand-written rows take their keys from SQLite; the sequence of the
// server's oids moves past them so the two never meet.
void moveSequencePastEveryRow(sqlite3* db) {
  std::string highest = "0";
  for (const auto* t : dbTableDescriptor::registered())
    highest = "max(" + highest + ", (SELECT coalesce(max(_oid), 0) FROM " + quoted(t->getName()) + "))";
  exec(db, "UPDATE _kestrelon_oid_sequence SET last = max(last, " + highest + ")");
}

int64_t highestKey(sqlite3* db, const char* table);

// Microseconds per row of a block of inserts; a table kept small loses the
// block's rows again afterwards, untimed.
double timeBlock(sqlite3* db, const Case& c, const std::function<void(int)>& insert, int first, int rows) {
  const int64_t before = highestKey(db, c.name.c_str());
  const auto start = Clock::now();
  for (int i = first; i < first + rows; ++i) insert(i);
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rows;
  if (c.keptSmall) exec(db, "DELETE FROM " + quoted(c.name) + " WHERE _oid > " + std::to_string(before));
  return micros;
}

// One round trip through the serve loop with an empty reply.
double roundTripMicros(Bench& bench, int count) {
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) bench.emptyList();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int64_t highestKey(sqlite3* db, const char* table) {
  Statement highest(db, "SELECT coalesce(max(_oid), 0) FROM " + quoted(table));
  return sqlite3_step(highest.get()) == SQLITE_ROW ? sqlite3_column_int64(highest.get(), 0) : 0;
}

int64_t propertyCount(sqlite3* db) {
  Statement count(db, "SELECT count(*) FROM Property");
  return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: insert_bench <folder> [rows per block] [blocks] [table filter]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int rowsPerBlock = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
  const int blocks = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
  const std::string filter = argc > 4 ? argv[4] : "";
  std::filesystem::create_directories(folder);
  Bench bench(folder);
  const Links l = links(bench);
  const Rows rows{l, static_cast<std::size_t>(10000000 + highestKey(bench.sql(), "Property"))};
  const std::string tag = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
    // Each property made for contacts and events gets four of each.
  const std::vector<Case> cases = makeCases(bench, rows, tag, std::max(1, blocks * rowsPerBlock / 2));
  std::printf("%lld properties, %d rows per block, %d blocks of each, one client\n",
              static_cast<long long>(propertyCount(bench.sql())), rowsPerBlock, blocks);
  const double roundTrip = roundTripMicros(bench, 2000);
  std::printf("round trip of an empty list %.1f us; ratio = server / hand SQL, ratio+rt = server / (hand SQL + round trip)\n",
              roundTrip);
  std::printf("%-10s %10s %12s %10s %12s %7s %9s\n", "table", "server /s", "server us", "hand /s", "hand us", "ratio",
              "ratio+rt");
  for (const Case& c : cases) {
    if (c.name.find(filter) == std::string::npos) continue;
    std::vector<double> server, hand;
    int next = 0;
    for (int b = 0; b < blocks; ++b) {
      server.push_back(timeBlock(bench.sql(), c, c.server, next, rowsPerBlock));
      next += rowsPerBlock;
      hand.push_back(timeBlock(bench.sql(), c, c.hand, next, rowsPerBlock));
      next += rowsPerBlock;
      moveSequencePastEveryRow(bench.sql());
    }
    const double s = median(server), h = median(hand);
    std::printf("%-10s %10.0f %12.1f %10.0f %12.1f %7.2f %9.2f%s\n", c.name.c_str(), 1e6 / s, s, 1e6 / h, h, s / h,
                s / (h + roundTrip), s > 2 * h ? "  over 2x" : "");
    std::fflush(stdout);
  }
  return 0;
}
