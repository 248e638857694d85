// Saves while another program holds a read transaction on the file: four
// writers store a property with its contacts a save, as the seeding does,
// first alone, then while a reader in a process of its own holds one read
// transaction (its snapshot's pages stay in the log), then after it has
// gone. Prints per phase the saves a second, the median, 99th percentile and
// longest save (the wait for the process's write lock included), the longest
// time with no save completing and the write-ahead log's largest size; then
// how soon after the reader ended the log was back within its bound.
//
//   log_hold_bench <folder> [seconds the reader holds, default 30] [writers, default 4]
//
// The folder gets a new file "hold.mem" (an existing one is removed first).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "seed_records.h"
#include "db/database.h"
#include "db/wal_checkpointer.h"
#include "shared/records/register_tables.h"
#include "support/outside_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "log_hold_bench: %s\n", why.c_str());
  std::exit(1);
}

std::uintmax_t sizeOrZero(const std::string& file) {
  std::error_code absent;
  const auto size = std::filesystem::file_size(file, absent);
  return absent ? 0 : size;
}

// What the writers did in one phase.
struct Phase {
  explicit Phase(const char* phaseName) : name(phaseName) {}
  const char* name;
  Clock::time_point began;
  Clock::time_point ended;
  std::vector<Clock::duration> saves;
  Clock::duration longestGap{};
  std::uintmax_t largestLog = 0;
};

class Measure {
 public:
  void start(Phase& phase) {
    std::lock_guard lock(mutex_);
    phase.began = lastSave_ = Clock::now();
    current_ = &phase;
  }
  void stop() {
    std::lock_guard lock(mutex_);
    current_->ended = Clock::now();
    current_->longestGap = std::max(current_->longestGap, current_->ended - lastSave_);
  }
  void saved(Clock::time_point began, Clock::time_point done) {
    std::lock_guard lock(mutex_);
    current_->saves.push_back(done - began);
    current_->longestGap = std::max(current_->longestGap, done - std::max(lastSave_, current_->began));
    lastSave_ = std::max(lastSave_, done);
  }
  void logSize(std::uintmax_t size) {
    std::lock_guard lock(mutex_);
    current_->largestLog = std::max(current_->largestLog, size);
  }

 private:
  std::mutex mutex_;
  Phase* current_ = nullptr;
  Clock::time_point lastSave_;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void print(Phase& p) {
  std::sort(p.saves.begin(), p.saves.end());
  const auto percentile = [&p](double share) {
    return p.saves.empty() ? 0.0 : seconds(p.saves[static_cast<std::size_t>(share * (p.saves.size() - 1))]) * 1000;
  };
  std::printf("%-22s %8.0f %8.1f %8.1f %10.1f %10.1f %12.1f\n", p.name, p.saves.size() / seconds(p.ended - p.began),
              percentile(0.5), percentile(0.99), percentile(1.0), seconds(p.longestGap) * 1000,
              p.largestLog / 1048576.0);
}

seed::PropertyLinks someLinks() {
  seed::PropertyLinks links;
  for (oid_t oid = 1; oid <= 200; ++oid) links.buildings.push_back(oid);
  links.categories = links.types = links.directions = links.details = links.employees = {1, 2, 3};
  return links;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) fail("usage: log_hold_bench <folder> [seconds the reader holds] [writers]");
  const std::filesystem::path folder = argv[1];
  const int holdSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int writers = argc > 3 ? std::atoi(argv[3]) : 4;
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "hold.mem").string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
  // The other program, forked before this one touches SQLite.
  OutsideReader reader(file, "Property");

  registerRecordTables();
  dbDatabase db;
  if (!db.open("Hold", file.c_str())) fail("cannot open " + file);
  const seed::PropertyLinks links = someLinks();
  Measure measure;
  Phase before("before the reader"), during("while the reader holds"), after("after it has gone");
  measure.start(before);

  std::atomic<bool> writing{true};
  std::atomic<std::size_t> nextProperty{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      seed::Random random(w);
      db.attach();
      while (writing) {
        const auto began = Clock::now();
        db.beginTransaction(dbExclusiveLock);
        Property p = seed::property(nextProperty++, links, random);
        for (int c = 0; c < 4; ++c) p.contacts.append(db.insert(seed::contact(random)));
        db.insert(p);
        db.commit();
        measure.saved(began, Clock::now());
      }
      db.detach();
    });
  const std::string log = file + "-wal";
  std::atomic<bool> released{false};
  Clock::time_point releasedAt, emptiedAt;
  std::thread sampler([&] {
    while (writing) {
      const std::uintmax_t size = sizeOrZero(log);
      measure.logSize(size);
      if (released && emptiedAt == Clock::time_point() && size <= dbWalCheckpointer::kDefaultLogBoundBytes)
        emptiedAt = Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  auto runFor = [](int s) { std::this_thread::sleep_for(std::chrono::seconds(s)); };
  runFor(10);
  measure.stop();
  if (!reader.hold()) fail("the reader could not begin its transaction");
  measure.start(during);
  runFor(holdSeconds);
  measure.stop();
  if (!reader.release()) fail("the reader did not end its transaction");
  releasedAt = Clock::now();
  released = true;
  measure.start(after);
  runFor(10);
  measure.stop();
  writing = false;
  for (auto& t : threads) t.join();
  sampler.join();
  const std::uintmax_t logAtEnd = sizeOrZero(log);
  db.close();

  std::printf("%d writers, a property with 4 contacts a save, a read transaction held %d s\n", writers, holdSeconds);
  std::printf("%-22s %8s %8s %8s %10s %10s %12s\n", "phase", "saves/s", "p50 ms", "p99 ms", "longest ms",
              "no save ms", "largest MiB");
  for (Phase* p : {&before, &during, &after}) print(*p);
  if (emptiedAt == Clock::time_point())
    std::printf("the log was not back within its bound when the run ended\n");
  else
    std::printf("the log was back within its bound %.2f s after the reader ended\n", seconds(emptiedAt - releasedAt));
  std::printf("log at the end: %.1f MiB\n", logAtEnd / 1048576.0);
  return 0;
}
