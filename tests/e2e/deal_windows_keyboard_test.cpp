// The sale-deal and rent windows on a real X server, worked from the
// keyboard: each window opens on top of its list with the keyboard where the
// agent can type, the property it shows read-only comes on top of it, and
// Esc with a list dropped down closes only that list. What is saved is
// checked in the server's database.
#include "agency_office.h"
#include "shared/records/records.h"

namespace e2e {
namespace {

using std::chrono::seconds;

class DealWindowsKeyboard : public AgencyOffice {
 protected:
  // A flat in the kept building, sold and let through the protocol.
  void seedSoldAndLetFlat() {
    flatOid = addPropertyThroughServer(flatInKeptBuilding("8", "C", 600, 450));
    ASSERT_GT(flatOid, 0);
    History sale;
    sale.property = dbReference<Property>(flatOid);
    sale.transDate = dbDateTime::current();
    sale.price = 450;
    ASSERT_GT(addDealThroughServer(*admin, "History", sale), 0);
    Rent rent;
    rent.property = dbReference<Property>(flatOid);
    rent.transDate = rent.rentFrom = dbDateTime::current();
    rent.rentTo = dbDateTime(dbDateTime::current().getStamp() + 365 * 86400);
    rent.price = 12;
    ASSERT_GT(addDealThroughServer(*admin, "Rent", rent), 0);
  }

  // The deal window that opens with F3 over its list: on top, holding the
  // keyboard.
  XWindow openDeal(const XWindow& list, const char* title) {
    keys(list, QStringLiteral("F3"));
    const XWindow deal = waitForWindow(QString::fromUtf8(title));
    EXPECT_TRUE(screen->isOnTop(deal)) << title << " opened under its list";
    EXPECT_TRUE(keyboardIn(deal)) << title << " did not take the keyboard";
    return deal;
  }

  std::optional<long long> dealField(const char* table, const char* field) {
    return stored->number("SELECT " + std::string(field) + " FROM " + table +
                                        " WHERE property = " + std::to_string(flatOid));
  }

  int32_t flatOid = 0;
};

TEST_F(DealWindowsKeyboard, TheAgentChangesASaleAndARentTypingStraightIntoTheirWindows) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_NO_FATAL_FAILURE(seedSoldAndLetFlat());
  endSeeding();
  ASSERT_NO_FATAL_FAILURE(startClient());
  const XWindow mainWindow = logInAsAdministrator();
  ASSERT_FALSE(HasFailure());

  ASSERT_TRUE(screen->click(mainWindow, 388, 15));  // 成交記錄
  const XWindow sales = waitForWindow(QStringLiteral("^成交記錄列表$"));
  // Esc with the type list dropped down closes that list, not the window.
  ASSERT_TRUE(screen->click(sales, 920, 66));  // 屋型
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  // (Had it closed the list, F3 below would find no list to open a deal from.)

  // No window is focused by the test from here: the keys go where the
  // client put the keyboard. The sale opens in its date; Enter moves on to
  // the amount, whose text is selected.
  const XWindow sale = openDeal(sales, "^樓盤成交記錄$");
  EXPECT_TRUE(screen->key(QStringLiteral("Return")));
  EXPECT_TRUE(screen->type(QStringLiteral("480")));
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  ASSERT_TRUE(screen->waitUntilGone(sale, patience(seconds(30)))) << "F4 did not save the sale";
  EXPECT_TRUE(StoredRows::waitFor([&] { return dealField("History", "price") == 480; }, patience(seconds(30))))
      << "the sale's new amount was not stored";

  // 樓盤 shows the flat read-only over the deal window.
  const XWindow again = openDeal(sales, "^樓盤成交記錄$");
  ASSERT_TRUE(screen->click(again, 164, 714));  // 樓盤
  const XWindow property = waitForWindow(QStringLiteral("^樓盤資料$"));
  EXPECT_TRUE(screen->isOnTop(property)) << "the property opened under the deal window";
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  ASSERT_TRUE(screen->waitUntilGone(property, patience(seconds(30))));
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  ASSERT_TRUE(screen->waitUntilGone(again, patience(seconds(30))));
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  ASSERT_TRUE(screen->waitUntilGone(sales, patience(seconds(30))));

  // The rent opens in its date; Enter walks the three dates to the rent.
  ASSERT_TRUE(screen->click(mainWindow, 454, 15));  // 出租記錄
  const XWindow rents = waitForWindow(QStringLiteral("^出租記錄列表$"));
  const XWindow rent = openDeal(rents, "^樓盤出租記錄$");
  EXPECT_TRUE(screen->key(QStringLiteral("Return Return Return")));
  EXPECT_TRUE(screen->type(QStringLiteral("15")));
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  ASSERT_TRUE(screen->waitUntilGone(rent, patience(seconds(30)))) << "F4 did not save the rent";
  EXPECT_TRUE(StoredRows::waitFor([&] { return dealField("Rent", "price") == 15; }, patience(seconds(30))))
      << "the new rent was not stored";
  EXPECT_GT(dealField("Rent", "createEmployee").value_or(0), 0) << "the saving employee was not stored";
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  EXPECT_TRUE(screen->waitUntilGone(rents, patience(seconds(30))));
}

}  // namespace
}  // namespace e2e
