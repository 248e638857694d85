// Contact and event rows, the place of a new event and the version byte,
// without a window.
#include <gtest/gtest.h>

#include "client/property/lookup_choice.h"
#include "client/property/sub_record_rows.h"
#include "support/in_time_zone.h"

namespace {

// A contact or event whose oid is 0 gets an empty first column. The event date is shown in the
// agency's zone: 1700000000 falls on 2023/11/15 in Hong Kong. The stamp is also kept as text in
// the last column, and rowStamp gives 0 for text that is not a number.
TEST(SubRecordRows, RowsCarryTheOidTextOrNothingForAnUnsavedProperty) {
  ContactEntry contact{12, {"CHAN", "2345 6789"}};
  EXPECT_EQ(contactRow(contact), (ContactRow{"12", "CHAN", "2345 6789"}));
  contact.oid = 0;
  EXPECT_EQ(contactRow(contact)[0], "");

  const InTimeZone agencyZone("Asia/Hong_Kong");
  EventEntry event{40, {dbDateTime(1700000000), dbReference<Employee>(3), "VIEWED"}, "MAY"};
  EXPECT_EQ(eventRow(event), (EventRow{"40", "2023/11/15", "MAY", "VIEWED", "1700000000"}));
  EXPECT_EQ(rowStamp("1700000000"), 1700000000);
  EXPECT_EQ(rowStamp("x"), 0);
}

// Stamps run newest first. 800 goes after both 800s, to index 3; 900 goes to index 1; 100 goes
// past the end, to index 4; an empty list gives 0.
TEST(SubRecordRows, ANewEventGoesBeforeTheFirstEarlierOneAndAfterEqualOnes) {
  const std::vector<int64_t> stamps{1000, 800, 800, 500};
  EXPECT_EQ(eventRowFor(stamps, 1200), 0u);
  EXPECT_EQ(eventRowFor(stamps, 800), 3u);
  EXPECT_EQ(eventRowFor(stamps, 900), 1u);
  EXPECT_EQ(eventRowFor(stamps, 100), 4u);
  EXPECT_EQ(eventRowFor({}, 100), 0u);
}

// nextVersion steps one byte at a time, so 255 goes back to 0.
TEST(SubRecordRows, TheVersionByteWrapsLikeTheServers) {
  EXPECT_EQ(nextVersion(0), 1);
  EXPECT_EQ(nextVersion(254), 255);
  EXPECT_EQ(nextVersion(255), 0);
}

// missingLookupMessage takes five list counts and names the first slot holding 1, or gives nothing
// when none does. lookupItemOf returns the index of an oid or -1 if it is absent. lookupRefAt
// gives a null reference for an index outside the array.
TEST(LookupChoice, TheFirstEmptyListIsNamedAndItemsMapToArrayEntries) {
  EXPECT_EQ(missingLookupMessage({2, 3, 4, 5, 6}), std::nullopt);
  EXPECT_STREQ(*missingLookupMessage({2, 3, 4, 1, 6}), "請先在進階設定輸入細節.");
  EXPECT_STREQ(*missingLookupMessage({1, 1, 1, 1, 1}), "請先在進階設定輸入類別.");
  EXPECT_STREQ(*missingLookupMessage({2, 2, 2, 2, 1}), "請先在進階設定輸入地區和樓盤.");

  dbArray<dbReference<Employee>> refs;
  refs.append(dbReference<Employee>(7));
  refs.append(dbReference<Employee>(9));
  EXPECT_EQ(lookupItemOf(refs, 9), 1);
  EXPECT_EQ(lookupItemOf(refs, 8), -1);
  EXPECT_EQ(lookupRefAt(refs, 0).getOid(), 7);
  EXPECT_TRUE(lookupRefAt(refs, -1).isNull());
  EXPECT_TRUE(lookupRefAt(refs, 2).isNull());
  EXPECT_EQ(editorItemForSearchItem(0), 0);
  EXPECT_EQ(editorItemForSearchItem(3), 2);
}

}  // namespace
