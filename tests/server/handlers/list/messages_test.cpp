// The message list: only the asking employee's own messages, newest first,
// first lines only; listing marks everything up to now as seen.
#include "db/cursor.h"
#include "list_fixture.h"
#include "platform/big5.h"

namespace listtest {
namespace {

using Texts = std::vector<std::string>;

class Messages : public ListServer {
 protected:
  void SetUp() override {
    ListServer::SetUp();
    // The comma operator assigns all three oids in one statement, in order, so ann, bob and cat
    // get increasing oids.
    ann = employee("ANN", "a"), bob = employee("BOB", "b"), cat = employee("CAT", "c");
    m1 = message(bob, ann, 100, "hello ann");
    // A to of 0 makes a message for everybody; its text spans three lines, and the list is
    // expected to show only the first line with its own CRLF.
    m2 = message(bob, 0, 200, "to all\r\nsecond line\r\nthird");
    m3 = message(ann, cat, 300, "ann to cat");
    // Neither of these two is visible to ann: the first goes from bob to cat, and the second falls
    // after the 0..5000 range that messages asks for.
    message(bob, cat, 400, "bob to cat");
    message(bob, ann, 9000, "after the range");
  }
  oid_t message(oid_t from, oid_t to, int32_t when, const std::string& text) {
    EmpMsg m;
    m.from = dbReference<Employee>(from);
    m.to = dbReference<Employee>(to);
    m.transDate = dbDateTime(when);
    m.message = text;
    return store(m);
  }
  // Every call asks for the range 0..5000, which leaves out the message sent at 9000.
  Reply messages(int32_t employee, const std::string& condition = "", int32_t offset = 0) {
    return listMessages(employee, 0, 5000, condition, offset);
  }
  // What the client's message check counts: later than messageDate, to everybody or to the employee.
  int newMessages(oid_t employee) {
    const Employee e = fetch<Employee>(employee);
    db.beginTransaction(dbSharedLock);
    dbCursor<EmpMsg> cursor(dbCursorViewOnly, &db);
    dbQuery query;
    // A null to, a message to everybody, counts too; only messages later than the employee's
    // messageDate are counted.
    query.add("transDate >").bind(e.messageDate.stamp).add("and (to = null or to =").bind(employee).add(")");
    const int n = cursor.select(query);
    db.commit();
    return n;
  }
  static std::string idText(oid_t oid) { return std::to_string(oid); }
  // Six zero bytes, compared byte for byte with the whole reply body whenever listing is refused.
  std::string unknownEmployeeReply() const { return std::string(4, '\0') + std::string(2, '\0'); }

  oid_t ann = 0, bob = 0, cat = 0, m1 = 0, m2 = 0, m3 = 0;
};

// Ann sees m3 (which she sent), m2 (to everybody) and m1 (to her), newest first, so total is 3; a
// broadcast row shows the fixed big5 text in place of a recipient name.
TEST_F(Messages, AnEmployeeSeesTheirOwnAndBroadcastMessagesNewestFirst) {
  signIn(ann);
  Reply reply = messages(ann);
  EXPECT_TRUE(reply.complete);
  EXPECT_EQ(reply.total, 3);
  ASSERT_EQ(reply.rows.size(), 3u);
  EXPECT_EQ(reply.rows[0].texts, (Texts{idText(m3), "300", "ANN", "CAT", "ann to cat"}));
  EXPECT_EQ(reply.rows[1].texts, (Texts{idText(m2), "200", "BOB", big5("所有"), "to all\r\n"}));
  EXPECT_EQ(reply.rows[2].texts, (Texts{idText(m1), "100", "BOB", "ANN", "hello ann"}));
}

TEST_F(Messages, ANegatedOidLeavesOutTheMessagesToEverybody) {
  signIn(ann);
  // A negative employee oid asks for the same list without the broadcast m2.
  EXPECT_EQ(messages(-ann).column(0), (Texts{idText(m3), idText(m1)}));
}

TEST_F(Messages, TheClientConditionNarrowsButNeverWidens) {
  signIn(ann);
  // Each "or" clause would match more rows on its own, yet the result never goes past ann's three
  // messages; the unbalanced quote case selects nothing but still yields a complete reply.
  const struct { std::string condition; Texts oids; } cases[] = {
      {" and message like '%ann%'", {idText(m3), idText(m1)}},
      {" and message like '%zzz%'", {}},
      {" and message like '%zzz%' or 1=1", {idText(m3), idText(m2), idText(m1)}},
      {" and message like '%' or from=" + idText(bob), {idText(m3), idText(m2), idText(m1)}},
      {" and message like 'x' or transDate > 0", {idText(m3), idText(m2), idText(m1)}},
      {" and message like '%it's%'", {}},  // malformed: no row, the reply keeps its shape
  };
  for (const auto& c : cases) {
    Reply reply = messages(ann, c.condition);
    EXPECT_EQ(reply.column(0), c.oids) << c.condition;
    EXPECT_TRUE(reply.complete) << c.condition;
  }
}

TEST_F(Messages, ListingMarksEveryMessageUpToNowAsSeen) {
  // Stamped 5 seconds ago, so it falls between ann's untouched messageDate and the moment of
  // listing.
  message(bob, ann, static_cast<int32_t>(dbDateTime::current().stamp) - 5, "just now");
  EXPECT_GT(newMessages(ann), 0);
  const int32_t before = dbDateTime::current().stamp;
  signIn(ann);
  messages(ann);
  const Employee after = fetch<Employee>(ann);
  // before is taken ahead of the login and the listing, so a messageDate set to the time of
  // listing is at least before.
  EXPECT_GE(after.messageDate.stamp, before);
  EXPECT_EQ(newMessages(ann), 0);
  EXPECT_EQ(fetch<Employee>(bob).messageDate, dbDateTime());  // nobody else's
}

TEST_F(Messages, AnotherOrAnUnknownEmployeeGetsTheEmptyReplyAndChangesNothing) {
  signIn(ann);
  // ann is signed in, yet asking for bob, for negated bob, for 0, for an unknown oid or for
  // INT32_MIN each gets the refusal body.
  for (int32_t asked : {int32_t(bob), -int32_t(bob), 0, 99999, INT32_MIN}) {
    Reply reply = messages(asked);
    EXPECT_EQ(lastBody(), unknownEmployeeReply()) << asked;
  }
  EXPECT_EQ(fetch<Employee>(bob).messageDate, dbDateTime());
  EXPECT_TRUE(connectionOpen());
}

// No signIn: with no session even ann's own list is refused and her messageDate keeps its default.
TEST_F(Messages, WithoutASessionNobodysMessagesAreListed) {
  messages(ann);
  EXPECT_EQ(lastBody(), unknownEmployeeReply());
  EXPECT_EQ(fetch<Employee>(ann).messageDate, dbDateTime());
}

// With pages of 2, offset 0 gives m3 and m2, offset 2 gives m1 alone with the total still 3, and
// offset 3, equal to the total, gives no rows.
TEST_F(Messages, MessagesArePagedLikeEveryLongList) {
  signIn(ann);
  handlers.setListPageSize(2);
  EXPECT_EQ(messages(ann, "", 0).column(0), (Texts{idText(m3), idText(m2)}));
  Reply last = messages(ann, "", 2);
  EXPECT_EQ(last.total, 3);
  EXPECT_EQ(last.column(0), (Texts{idText(m1)}));
  EXPECT_TRUE(last.complete);
  EXPECT_TRUE(messages(ann, "", 3).rows.empty());
}

}  // namespace
}  // namespace listtest

namespace listtest {
namespace {

TEST_F(Messages, TheOnlineRowsFollowTheMessagesInLoginOrder) {
  signIn(ann);
  // A second connection logs cat in; the online rows follow login order, so ann comes first and
  // cat second.
  testserver::TestClient catsClient(server->port());
  const Employee catStored = fetch<Employee>(cat);
  ASSERT_EQ(catsClient.login(catStored.id, catStored.password), cat);
  Reply reply = messages(ann);
  EXPECT_TRUE(reply.complete);
  ASSERT_EQ(reply.online.size(), 2u);
  EXPECT_EQ(reply.online[0].texts, (Texts{idText(ann), "ANN"}));
  EXPECT_EQ(reply.online[1].texts, (Texts{idText(cat), "CAT"}));
}

}  // namespace
}  // namespace listtest
