// Every command's database work has a time budget: a query that would run
// for minutes is interrupted, the command fails as a failed command does,
// and nothing it did is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "shared/protocol/protocol.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/record_requests.h"
#include "support/record_seed.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace limitstest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void writeAllMessagesRequest(WWWconnection& con, oid_t employee, const std::string& condition) {
  writeMessageListRequest(con, {.employee = employee, .sent = {0, INT32_MAX}, .condition = condition, .offset = 0});
}

// A pattern that matches none of the stored texts only after trying it from
// every position: its cost is its length times the text's.
std::string backtrackingCondition() {
  std::string condition = " and (";
  for (char last : std::string("bcdefghi")) {
    if (condition.size() > 6) condition += " or ";
    condition += "message like '%" + std::string(1000, 'a') + last + "'";
  }
  return condition + ")";
}

TEST(WorkTimeLimit, ALikeThatWouldRunForMinutesStopsWithinTheBudgetAndChangesNothing) {
  constexpr auto budget = 2s;
  testserver::TestServer server(2, {.work = budget});
  recordseed::RecordSeed seed(server.database());
  const oid_t admin = server.adminOid();
  for (int i = 0; i < 10; ++i) {
    EmpMsg message;
    message.from = dbReference<Employee>(admin);
    message.transDate = dbDateTime(1000 + i);
    message.message = std::string(300000, 'a');
    seed.add(message);
  }
  const int32_t seenBefore = seed.get<Employee>(admin).messageDate.stamp;

  testserver::TestClient searcher(server.port());
  testserver::TestClient colleague(server.port());
  ASSERT_EQ(searcher.login(), admin);
  ASSERT_EQ(colleague.login(), admin);
  writeAllMessagesRequest(searcher.con, admin, backtrackingCondition());
  const auto sent = Clock::now();
  ASSERT_TRUE(searcher.send(command::list));

  // The other worker answers while the search runs.
  ASSERT_TRUE(waitUntil([&] { return server.commandsBegun(command::list) == 1; })) << "the search never began";
  writeRecordRequestHead(colleague.con, "Employee", admin);
  ASSERT_TRUE(colleague.request(command::get));
  EXPECT_EQ(colleague.con.readInt32(), reply::done);
  char byte;
  EXPECT_FALSE(searcher.con.sock->readExact(&byte, 1, 0ms));
  EXPECT_EQ(searcher.con.sock->errorCode(), TcpSocket::TimedOut) << "the search ended before the budget";

  EXPECT_TRUE(searcher.closedWithoutReply());
  EXPECT_LT(Clock::now() - sent, budget + 10s);  // without a budget: over a minute

  // The list had marked the messages seen; that was rolled back with it.
  EXPECT_EQ(seed.get<Employee>(admin).messageDate.stamp, seenBefore);
  const std::vector<TolvarException> failures = seed.all<TolvarException>();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].command, command::list);
  EXPECT_EQ(failures[0].errMsg, "EmpMsg");

  // The worker is free again and the messages are all there.
  testserver::TestClient again(server.port());
  ASSERT_EQ(again.login(), admin);
  writeAllMessagesRequest(again.con, admin, " and message like 'a%'");
  ASSERT_TRUE(again.request(command::list));
  EXPECT_EQ(again.con.readInt32(), 10);
}

}  // namespace
}  // namespace limitstest
