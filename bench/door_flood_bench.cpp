// One machine floods the server's door with connections that never log in,
// 64 at once, reconnecting whenever one is closed: idle ones, then ones that
// send wrong passwords. Meanwhile an agent at another machine comes, logs
// in, reads a record and logs out, again and again, and an agent who logged
// in before the flood keeps working. The server has the new database's two
// client slots; each machine is a loopback address of its own.
//
//   door_flood_bench [visits per phase, default 20]
//
// Prints, per phase: the visiting agent's slowest and median whole visit
// (target: every one within 2 s), the working agent's slowest request, and
// the process's threads and resident memory before and during the flood.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_server.h"
#include "shared/wire/record_requests.h"
#include "support/peer_flood.h"
#include "support/temp_folder.h"
#include "support/test_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr const char* flooder = "127.0.0.2";
constexpr const char* workingAgent = "127.0.0.3";
constexpr const char* visitingAgent = "127.0.0.4";
constexpr auto visitTarget = std::chrono::seconds(2);

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "door_flood_bench: %s\n", why.c_str());
  std::exit(1);
}

long statusField(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(std::string(name).size()));
  }
  return -1;
}

bool readsRecord(testserver::TestClient& agent, oid_t employee) {
  writeRecordRequestHead(agent.con, "Employee", employee);
  return agent.request(command::get) && agent.con.readInt32() == reply::done;
}

// The agent who logged in before the flood, reading a record in a loop.
class WorkingAgent {
 public:
  WorkingAgent(int port) : client_(port, workingAgent) {
    employee_ = client_.login();
    if (employee_ <= 0) fail("the working agent cannot log in");
    thread_ = std::thread([this] { work(); });
  }
  ~WorkingAgent() {
    stopping_ = true;
    thread_.join();
  }
  oid_t employee() const { return employee_; }
  // The slowest request since the last call; negative when one failed.
  double takeSlowest() { return slowest_.exchange(0); }

 private:
  void work() {
    while (!stopping_) {
      const auto start = Clock::now();
      const bool answered = readsRecord(client_, employee_);
      const double took = Millis(Clock::now() - start).count();
      if (!answered) {
        slowest_ = -1;
        return;
      }
      double seen = slowest_;
      while (seen >= 0 && took > seen && !slowest_.compare_exchange_weak(seen, took)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  testserver::TestClient client_;
  oid_t employee_ = 0;
  std::atomic<double> slowest_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

struct Visits {
  double slowest = 0, median = 0;
  int failed = 0;
};

Visits visit(int port, oid_t employee, int count) {
  std::vector<double> took;
  Visits result;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    testserver::TestClient agent(port, visitingAgent);
    const bool whole = agent.login() == employee && readsRecord(agent, employee) && agent.send(command::logout) &&
                       agent.closedWithoutReply();
    if (!whole) ++result.failed;
    took.push_back(Millis(Clock::now() - start).count());
  }
  std::sort(took.begin(), took.end());
  result.slowest = took.back();
  result.median = took[took.size() / 2];
  return result;
}

void phase(const char* name, BenchServer& server, WorkingAgent& working, int visits,
           std::optional<testserver::PeerFlood::Kind> kind) {
  const long threadsBefore = statusField("Threads:"), memoryBefore = statusField("VmRSS:");
  working.takeSlowest();
  std::unique_ptr<testserver::PeerFlood> flood;
  if (kind) {
    flood = std::make_unique<testserver::PeerFlood>(server.port(), flooder, 64, *kind);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let it fill the door
  }
  const Visits result = visit(server.port(), working.employee(), visits);
  const double slowestWork = working.takeSlowest();
  // The flood's own thread is not the server's.
  const long threadsDuring = statusField("Threads:") - (flood ? 1 : 0), memoryDuring = statusField("VmRSS:");
  const bool miss = result.failed > 0 || result.slowest > Millis(visitTarget).count() || slowestWork < 0;
  std::printf("%-16s visits %3d  slowest %8.1f ms  median %7.1f ms  failed %d | working agent's slowest %8.1f ms | "
              "threads %ld -> %ld  RSS %ld -> %ld kB | flood reopened %d, refused %d%s\n",
              name, visits, result.slowest, result.median, result.failed, slowestWork, threadsBefore, threadsDuring,
              memoryBefore, memoryDuring, flood ? flood->reopened() : 0, flood ? flood->refusals() : 0,
              miss ? "  MISS" : "");
}

}  // namespace

int main(int argc, char** argv) {
  const int visits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  TempFolder folder("kestrelon-door-bench");
  BenchServer server("door_flood_bench", folder.path(), 2);
  server.start();
  WorkingAgent working(server.port());
  std::printf("two client slots; flood: 64 connections from %s; agents at %s (working) and %s (visiting)\n",
              flooder, workingAgent, visitingAgent);
  phase("no flood", server, working, visits, std::nullopt);
  phase("idle flood", server, working, visits, testserver::PeerFlood::Idle);
  phase("wrong passwords", server, working, visits, testserver::PeerFlood::WrongPasswords);
  return 0;
}
