// Seeds a realistic database through the insert command over loopback, as
// clients would: 50 districts, 2,000 buildings, 100,000 properties with 0-3
// contacts and 0-5 events each, 20,000 sale deals, 10,000 rent deals and 30
// employees, with Big5 names. The list benchmark runs on what it leaves.
//
//   seed_database <folder | host:port> [--clients N] [--properties N]
//
// --properties grows the database to that many properties (100,000 by
// default); the sale and rent deals grow in proportion, the lookups,
// buildings and employees stay as they are.
//
// With a folder it starts a real server over "Kestrelon.mem" in it (created
// when missing); with host:port it seeds a server already running there.
// Every record comes from a fixed seed, so the same database is built every
// time, whatever the number of clients. Prints rows per second per phase, and
// commands and rows per second per tenth of each phase as it goes.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_server.h"
#include "seed_records.h"
#include "db/database.h"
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
constexpr uint64_t fixedSeed = 20240601;

constexpr std::size_t districtCount = 50;
constexpr std::size_t buildingCount = 2000;
constexpr std::size_t defaultPropertyCount = 100000;
// Deals per property, as in an agency's book: one sale deal for five
// properties, one rent deal for ten.
constexpr std::size_t propertiesPerSaleDeal = 5;
constexpr std::size_t propertiesPerRentDeal = 10;
constexpr int employeeCount = 30;

// The same record for an item whatever client inserts it.
seed::Random randomFor(uint64_t phase, std::size_t item) {
  uint64_t z = fixedSeed + phase * 0x9E3779B97F4A7C15ull + item;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return seed::Random(z ^ (z >> 31));
}

// One client session, logged in as the administrator.
class SeedClient {
 public:
  explicit SeedClient(const std::string& address) : client_(address) {
    if (!client_.connected()) fail("cannot connect to " + address);
    // Disk number 0: the administrator may log in from any.
    if (client_.login() <= 0) fail("login as ADMIN refused");
  }

  WWWconnection& request(const char* table) {
    writeInsertRequestHead(client_.con, table);
    return client_.con;
  }
  // Sends the insert built on request() and answers the reply.
  int32_t send() {
    if (!client_.request(command::insert)) fail("the server closed the connection");
    return readStatus(client_.con);
  }
  // As send(), for inserts that must create a row.
  oid_t insert() {
    const int32_t reply = send();
    if (reply <= 0) fail("insert refused with " + std::to_string(reply));
    return reply;
  }

 private:
  [[noreturn]] static void fail(const std::string& why) {
    std::fprintf(stderr, "seed_database: %s\n", why.c_str());
    std::exit(1);
  }
  testserver::TestClient client_;
};

using Clients = std::vector<std::unique_ptr<SeedClient>>;

struct Phase {
  const char* name;
  std::size_t commands = 0;
  std::size_t rows = 0;
  double seconds = 0;
};

// Prints the rate of each tenth of a phase as it ends, so a slowdown shows
// where it starts; a phase too short for its tenths to be measured says
// nothing. Items end out of order across the clients; a tenth ends when that
// many items have ended, whichever they are.
class TenthReporter {
 public:
  TenthReporter(const char* name, std::size_t count) : name_(name), count_(count), last_(Clock::now()) {}

  void itemDone(std::size_t rows) {
    std::lock_guard lock(mutex_);
    ++done_;
    rows_ += rows;
    if (count_ < kFewestCommandsReported || done_ * 10 / count_ == (done_ - 1) * 10 / count_) return;
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    std::printf("  %-26s %3zu%% %9zu done %8.2f s %10.0f commands/s %10.0f rows/s\n", name_, done_ * 100 / count_,
                done_, seconds, static_cast<double>(done_ - lastDone_) / seconds,
                static_cast<double>(rows_ - lastRows_) / seconds);
    std::fflush(stdout);
    last_ = now;
    lastDone_ = done_;
    lastRows_ = rows_;
  }

 private:
  static constexpr std::size_t kFewestCommandsReported = 1000;

  const char* name_;
  const std::size_t count_;
  std::mutex mutex_;
  std::size_t done_ = 0, rows_ = 0, lastDone_ = 0, lastRows_ = 0;
  Clock::time_point last_;
};

// Runs item(client, index, rows) for every index below count, the items
// dealt out to the clients in turn, each client on its own thread.
Phase runPhase(const char* name, Clients& clients, std::size_t count,
               const std::function<std::size_t(SeedClient&, std::size_t)>& item) {
  std::atomic<std::size_t> rows{0};
  std::vector<std::thread> threads;
  TenthReporter tenths(name, count);
  const auto start = Clock::now();
  for (std::size_t c = 0; c < clients.size(); ++c) {
    threads.emplace_back([&, c] {
      std::size_t mine = 0;
      for (std::size_t i = c; i < count; i += clients.size()) {
        const std::size_t itemRows = item(*clients[c], i);
        tenths.itemDone(itemRows);
        mine += itemRows;
      }
      rows += mine;
    });
  }
  for (auto& t : threads) t.join();
  Phase phase{name, count, rows, std::chrono::duration<double>(Clock::now() - start).count()};
  std::printf("%-28s %8zu commands %9zu rows %8.2f s %10.0f rows/s\n", name, phase.commands, phase.rows,
              phase.seconds, static_cast<double>(phase.rows) / phase.seconds);
  std::fflush(stdout);
  return phase;
}

template <class T>
std::vector<oid_t> insertLookups(const char* table, const std::vector<std::string>& names,
                                 Clients& clients, std::vector<Phase>& phases) {
  std::vector<oid_t> oids(names.size());
  phases.push_back(runPhase(table, clients, names.size(), [&](SeedClient& client, std::size_t i) {
    T row;
    row.name = names[i];  // the id is left empty: the server numbers the rows
    writeLookup(row, client.request(table));
    oids[i] = client.insert();
    return std::size_t{1};
  }));
  return oids;
}

std::vector<Phase> seedDatabase(Clients& clients, std::size_t propertyCount) {
  const std::size_t saleDealCount = propertyCount / propertiesPerSaleDeal;
  const std::size_t rentDealCount = propertyCount / propertiesPerRentDeal;
  std::vector<Phase> phases;
  seed::PropertyLinks links;
  links.categories = insertLookups<Category>("Category", seed::categoryNames(), clients, phases);
  links.types = insertLookups<Type>("Type", seed::typeNames(), clients, phases);
  links.directions = insertLookups<Direction>("Direction", seed::directionNames(), clients, phases);
  links.details = insertLookups<Detail>("Detail", seed::detailNames(), clients, phases);
  const std::vector<oid_t> districts =
      insertLookups<District>("District", seed::districtNames(districtCount), clients, phases);

  links.employees.resize(employeeCount);
  phases.push_back(runPhase("Employee", clients, employeeCount, [&](SeedClient& client, std::size_t i) {
    seed::Random random = randomFor(1, i);
    writeEmployee(seed::employee(static_cast<int>(i) + 1, random), client.request("Employee"));
    links.employees[i] = client.insert();
    return std::size_t{1};
  }));

  const std::vector<std::string> buildingNames = seed::buildingNames(buildingCount);
  links.buildings.resize(buildingCount);
  phases.push_back(runPhase("Building", clients, buildingCount, [&](SeedClient& client, std::size_t i) {
    seed::Random random = randomFor(2, i);
    const oid_t district = districts[std::uniform_int_distribution<std::size_t>(0, districtCount - 1)(random)];
    writeBuilding(seed::building(buildingNames[i], district, random), client.request("Building"));
    links.buildings[i] = client.insert();
    return std::size_t{1};
  }));

  std::vector<oid_t> properties(propertyCount);
  phases.push_back(runPhase("Property+contacts+events", clients, propertyCount,
                            [&](SeedClient& client, std::size_t i) {
    seed::Random random = randomFor(3, i);
    WWWconnection& con = client.request("Property");
    writeProperty(seed::property(i, links, random), con);
    std::vector<Contact> contacts(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 3)(random)));
    for (Contact& contact : contacts) contact = seed::contact(random);
    writeCountedContacts(con, contacts);
    std::vector<Event> events(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 5)(random)));
    for (Event& event : events) event = seed::event(links, random);
    writeCountedEvents(con, events);
    properties[i] = client.insert();
    return 1 + contacts.size() + events.size();
  }));

  // Each property gets at most one deal, so its version is still the 0 it
  // was inserted with. One deal in four turns its property into the deal.
  phases.push_back(runPhase("History", clients, saleDealCount, [&](SeedClient& client, std::size_t i) {
    seed::Random random = randomFor(4, i);
    WWWconnection& con = client.request(i % 4 == 0 ? "History" : "HistoryAdd");
    writeDealPropertyVersion(con, 0);
    writeHistory(seed::saleDeal(properties[(i * 5) % propertyCount], links, random), con);
    client.insert();
    return std::size_t{1};
  }));
  phases.push_back(runPhase("Rent", clients, rentDealCount, [&](SeedClient& client, std::size_t i) {
    seed::Random random = randomFor(5, i);
    WWWconnection& con = client.request(i % 4 == 0 ? "Rent" : "RentAdd");
    writeDealPropertyVersion(con, 0);
    writeRent(seed::rentDeal(properties[(i * 10 + 1) % propertyCount], links, random), con);
    client.insert();
    return std::size_t{1};
  }));
  return phases;
}

bool isAddress(const std::string& target) {
  return target.find(':') != std::string::npos && !std::filesystem::is_directory(target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: seed_database <folder | host:port> [--clients N] [--properties N]\n");
    return 2;
  }
  const std::string target = argv[1];
  int clientCount = 1;
  std::size_t propertyCount = defaultPropertyCount;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--clients") == 0) clientCount = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--properties") == 0)
      propertyCount = std::max(propertiesPerSaleDeal, static_cast<std::size_t>(std::strtoull(argv[i + 1], nullptr, 10)));
  }

  std::unique_ptr<BenchServer> server;
  std::string address = target;
  if (!isAddress(target)) {
    server = std::make_unique<BenchServer>("seed_database", target, clientCount);
    server->start();
    address = "localhost:" + std::to_string(server->port());
  }
  Clients clients;
  for (int c = 0; c < clientCount; ++c) clients.push_back(std::make_unique<SeedClient>(address));

  std::printf("seeding %s with %d client(s), %zu properties\n", target.c_str(), clientCount, propertyCount);
  const std::vector<Phase> phases = seedDatabase(clients, propertyCount);
  Phase total{"total"};
  for (const Phase& p : phases) {
    total.commands += p.commands;
    total.rows += p.rows;
    total.seconds += p.seconds;
  }
  std::printf("%-28s %8zu commands %9zu rows %8.2f s %10.0f rows/s %8.0f commands/s\n", total.name,
              total.commands, total.rows, total.seconds, static_cast<double>(total.rows) / total.seconds,
              static_cast<double>(total.commands) / total.seconds);
  clients.clear();
  return 0;
}
