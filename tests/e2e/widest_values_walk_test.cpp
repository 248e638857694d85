// The widest values on a 1024 x 768 screen: flats and deals at the highest
// price, the largest area and a thousand-foot flat at 1,117.90 (萬) are
// searched, listed, shown read-only to an agent without the rights to change
// deals, and printed. Every window lies on the screen whole, and the printed
// page holds each number whole. With KESTRELON_E2E_SHOTS set, the windows and
// the printed page are kept as pictures to be looked at.
#include "agency_office.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/records/records.h"

namespace e2e {
namespace {

using std::chrono::seconds;

constexpr int screenWidth = 1024, screenHeight = 768;

class WidestValuesWalk : public AgencyOffice {
 protected:
  QSize screenSize() const override { return {screenWidth, screenHeight}; }

  void seedFlatsAndDeals() {
    const struct {
      const char* floor;
      int16_t area;
      float price;
    } flats[] = {{"12", 32767, 100000.5f}, {"8", 1079, 1117.9f}, {"3", 900, 2104.9f}};
    for (const auto& f : flats) {
      Property flat = flatInKeptBuilding(f.floor, "A", f.area, f.area);
      flat.price = f.price;
      flat.rent = 99999.99f;
      const int32_t oid = addPropertyThroughServer(flat);
      ASSERT_GT(oid, 0);
      History sale;
      sale.property = dbReference<Property>(oid);
      sale.transDate = dbDateTime::current();
      sale.price = f.price;
      sale.buy = "MR WONG";
      sale.sell = "MS LEE";
      ASSERT_GT(addDealThroughServer(*admin, "HistoryAdd", sale), 0);
      Rent rent;
      rent.property = dbReference<Property>(oid);
      rent.transDate = rent.rentFrom = dbDateTime::current();
      rent.rentTo = dbDateTime(dbDateTime::current().getStamp() + 365 * 86400);
      rent.price = 99999.99f;
      ASSERT_GT(addDealThroughServer(*admin, "RentAdd", rent), 0);
    }
  }

  // An agent who may list and print deals but change none.
  void addReadingAgent() {
    Employee employee;
    employee.id = "CHAN";
    employee.name = big5("陳大文");
    employee.password = "PASS";
    employee.permission = permLogin | permPrintProperty | permDeals;
    ASSERT_GT(addThroughServer("Employee", employee), 0);
  }

  void expectOnScreen(const XWindow& window, const char* what) {
    EXPECT_GE(window.x, 0) << what;
    EXPECT_GE(window.y, 0) << what;
    EXPECT_LE(window.x + window.width, screenWidth) << what;
    EXPECT_LE(window.y + window.height, screenHeight) << what;
  }

  // A deal list opened from the main window's button, and one of its deals
  // in its window, read-only; each kept as a picture.
  void viewDeals(const XWindow& mainWindow, int buttonX, const char* listTitle, const char* dealTitle,
                 const char* listShot, const char* dealShot) {
    ASSERT_TRUE(screen->click(mainWindow, buttonX, 15));
    const XWindow list = waitForWindow(QString::fromUtf8(listTitle));
    expectOnScreen(list, listTitle);
    shot(list, listShot);
    keys(list, QStringLiteral("F3"));
    const XWindow deal = waitForWindow(QString::fromUtf8(dealTitle));
    expectOnScreen(deal, dealTitle);
    shot(deal, dealShot);
    keys(deal, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(deal, patience(seconds(30))));
    keys(list, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(list, patience(seconds(30))));
  }

  // The printed page of the search as a picture, when pictures are kept.
  void keepPrintedPage(const std::filesystem::path& pdf) {
    const QString folder = qEnvironmentVariable("KESTRELON_E2E_SHOTS");
    if (folder.isEmpty()) return;
    runForOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                              QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()),
                                              folder + QStringLiteral("/widest_printed_grid")});
  }
};

TEST_F(WidestValuesWalk, EveryNumberShowsAndPrintsWholeOnA1024By768Screen) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_NO_FATAL_FAILURE(seedFlatsAndDeals());
  ASSERT_NO_FATAL_FAILURE(addReadingAgent());
  endSeeding();
  ASSERT_NO_FATAL_FAILURE(startClient());
  const XWindow mainWindow = logInAs(QStringLiteral("CHAN"), QStringLiteral("PASS"));
  ASSERT_FALSE(HasFailure());
  expectOnScreen(mainWindow, "main window");

  // Every flat: Enter in the empty 層數 box searches.
  ASSERT_TRUE(screen->click(mainWindow, 550, 73));
  keys(mainWindow, QStringLiteral("Return"));
  keys(mainWindow, QStringLiteral("F11"));
  const XWindow preview = waitForWindow(QStringLiteral("^列印報表$"));
  expectOnScreen(preview, "print preview");
  const std::string printed = printToPdf(preview, "widest.pdf", "100,000.50");
  for (const char* whole : {"32,767", "1,079", "1,117.90", "2,104.90", "99,999.99"})
    EXPECT_NE(printed.find(whole), std::string::npos) << whole << " not printed whole:\n" << printed;
  keepPrintedPage(root->path() / "widest.pdf");
  keys(preview, QStringLiteral("Escape"));
  ASSERT_TRUE(screen->waitUntilGone(preview, patience(seconds(30))));
  shot(mainWindow, "widest_main_grid.png");

  viewDeals(mainWindow, 388, "^成交記錄列表$", "^樓盤成交記錄$", "widest_sale_list.png", "widest_sale_read_only.png");
  viewDeals(mainWindow, 454, "^出租記錄列表$", "^樓盤出租記錄$", "widest_rent_list.png", "widest_rent_read_only.png");
}

}  // namespace
}  // namespace e2e
