#include <barrier>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rules_database.h"
#include "shared/rules/rules.h"

namespace {

TEST_F(RulesDatabase, RulesRefuseToRunOutsideAWriteTransaction) {
  db_.rollback();
  Category category = named<Category>("Flat");
  EXPECT_THROW(checkInsertCategory(category), dbException);

  db_.beginTransaction(dbSharedLock);
  EXPECT_THROW(checkInsertCategory(category), dbException);
  EXPECT_THROW(checkDeleteEmployee(dbReference<Employee>(1)), dbException);
  db_.rollback();
  db_.beginTransaction(dbExclusiveLock);  // as TearDown expects
}

// Each command reads the last id and stores the next inside its own write
// transaction; commands that start at once must still get different ids.
TEST_F(RulesDatabase, CommandsRunningAtOnceNeverShareAGeneratedId) {
  db_.commit();
  constexpr int kCommands = 6;
  std::barrier start(kCommands);
  std::vector<std::thread> workers;
  for (int i = 0; i < kCommands; ++i) {
    workers.emplace_back([this, i, &start] {
      db_.attach();
      start.arrive_and_wait();
      db_.beginTransaction(dbExclusiveLock);
      Type type = named<Type>("type" + std::to_string(i));
      if (checkInsertType(type)) db_.insert(type);
      db_.commit();
      db_.detach();
    });
  }
  for (std::thread& worker : workers) worker.join();

  db_.beginTransaction(dbExclusiveLock);
  std::set<std::string> ids;
  dbCursor<Type> types;
  for (bool more = types.select() > 0; more; more = types.gotoNext()) ids.insert(types->id);
  EXPECT_EQ(ids, (std::set<std::string>{"101", "102", "103", "104", "105", "106"}));
}

}  // namespace
