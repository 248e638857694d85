// A day at the agency through the real programs: the agent logs in with
// KestrelonClient on a virtual screen, works as a user does with keys and
// typed text, and logs out, while a second employee is connected through
// the protocol. After each step the server's database file (or the files
// the client wrote) shows that it happened, not only the screen.
#include <QProcess>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "agency_office.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/records/records.h"

namespace e2e {
namespace {

using std::chrono::seconds;

const QString clientTitle = QStringLiteral("^Kestrelon 地產盤源管理系統");
const std::string clerkName = big5("陳小明");
const std::string adminName = "Adminstrator";

bool isDialog(const XWindow& window) { return window.width < 700; }
bool isMainWindow(const XWindow& window) { return window.width >= 700; }

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// One file of a zip archive (a workbook), as unzip prints it.
std::string zipEntry(const std::filesystem::path& archive, const char* entry) {
  if (!std::filesystem::exists(archive)) return {};
  return runForOutput(QStringLiteral("unzip"),
                      {QStringLiteral("-p"), QString::fromStdString(archive.string()), QString::fromLatin1(entry)});
}

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AgencyWalk : public AgencyOffice {
 protected:
  // The second employee, online through the protocol for the whole walk.
  std::unique_ptr<testserver::TestClient> clerk;
  int32_t clerkOid = 0;
  static constexpr const char* otherUnit = "QZ";  // the unit of the flat the searches leave out
  static constexpr const char* eventNote = "Viewing with MR WONG";

  // A flat on another floor, sold to a buyer through the protocol: the
  // property and the deal that the walk's searches must leave out.
  void seedSoldProperty(const char* floor, const char* unit, float price) {
    Property flat = flatInKeptBuilding(floor, unit, 800, 600);
    flat.price = price - 30;
    const int32_t oid = addPropertyThroughServer(flat, {Contact{.name = "MS LEE", .tel = "91234567"}});
    ASSERT_GT(oid, 0);
    History deal;
    deal.property = dbReference<Property>(oid);
    deal.transDate = dbDateTime::current();
    deal.price = price;
    deal.buy = "MR WONG";
    deal.sell = "MS LEE";
    ASSERT_GT(addDealThroughServer(*admin, "History", deal), 0);  // the contacts move to the deal
  }

  void addClerk() {
    Employee employee;
    employee.id = "CLERK";
    employee.name = clerkName;
    employee.password = "PASS";
    employee.permission = permLogin;
    clerkOid = addThroughServer("Employee", employee);
    ASSERT_GT(clerkOid, 0);
    ASSERT_EQ(stored->count("Employee", "id = 'CLERK'"), 1);
    clerk = std::make_unique<testserver::TestClient>(port);
    ASSERT_EQ(clerk->login("CLERK", "PASS"), clerkOid);
    endSeeding();
    ASSERT_TRUE(StoredRows::waitFor([&] { return !contains(employeesOnline(*clerk), adminName); },
                                    patience(seconds(30))));
  }

  XWindow logIn() {
    const XWindow dialog = waitForWindow(clientTitle, isDialog);
    shot(dialog, "login.png");
    typeInto(dialog, QStringLiteral("ADMIN"));
    keys(dialog, QStringLiteral("Tab"));
    typeInto(dialog, QStringLiteral("QARVO"));
    keys(dialog, QStringLiteral("Return"));
    EXPECT_TRUE(screen->waitUntilGone(dialog, patience(seconds(30)))) << "the login dialog stayed";
    // The server lists the agent among the employees online.
    EXPECT_TRUE(StoredRows::waitFor([&] { return contains(employeesOnline(*clerk), adminName); },
                                    patience(seconds(30))));
    // A confirmed login writes the address file back.
    EXPECT_EQ(fileText(clientFolder / "clientLogin.cfg"), "127.0.0.1\n\n" + std::to_string(port) + "\n");
    return waitForWindow(clientTitle, isMainWindow);
  }

  // 成交記錄: the list of sale deals, searched by floor (Enter in the box
  // searches); printed to a PDF file and exported to a workbook from the
  // print preview. The files hold the deal found and not the other one.
  void findPrintAndExportSaleDeals(const XWindow& mainWindow) {
    ASSERT_TRUE(screen->click(mainWindow, 388, 15));  // 成交記錄
    const XWindow list = waitForWindow(QStringLiteral("^成交記錄列表$"));
    ASSERT_TRUE(screen->click(list, 563, 66));  // 層數
    typeInto(list, QStringLiteral("12"));
    keys(list, QStringLiteral("Return"));
    shot(list, "deals.png");

    keys(list, QStringLiteral("F11"));
    const XWindow preview = waitForWindow(QStringLiteral("^列印報表$"));
    const std::string printed = printToPdf(preview, "deals.pdf", "680");
    EXPECT_NE(printed.find(buildingName), std::string::npos) << printed;
    EXPECT_NE(printed.find("8,500"), std::string::npos) << printed;  // 6,800,000 over 800 square feet
    EXPECT_EQ(printed.find("420"), std::string::npos) << "the deal on another floor was printed:\n" << printed;

    const std::filesystem::path workbook = root->path() / "deals.xlsx";
    ASSERT_TRUE(screen->click(preview, 886, 57));  // 輸出
    saveAs(QStringLiteral("^輸出$"), workbook);
    const XWindow question = waitForWindow(QStringLiteral("^信息$"));  // open it now?
    keys(question, QStringLiteral("n"));
    const std::string sheet = zipEntry(workbook, "xl/worksheets/sheet1.xml");
    const std::string texts = zipEntry(workbook, "xl/sharedStrings.xml");
    EXPECT_NE(texts.find(buildingName), std::string::npos) << texts;
    EXPECT_NE(sheet.find("<v>680</v>"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("<v>420</v>"), std::string::npos) << sheet;

    keys(preview, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(preview, patience(seconds(30))));
    keys(list, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(list, patience(seconds(30))));
  }

  // 加入 F2: the building picked with F7, a contact added, the flat's floor,
  // unit, areas and price typed, 儲存 F4. The server stores the flat with its
  // contact, made by the agent. Its oid.
  int32_t addProperty(const XWindow& mainWindow) {
    keys(mainWindow, QStringLiteral("F2"));
    const XWindow editor = waitForWindow(QStringLiteral("^樓盤資料$"));
    keys(editor, QStringLiteral("F7"));
    const XWindow picker = waitForWindow(QStringLiteral("^樓盤列表$"));
    EXPECT_TRUE(screen->isOnTop(picker)) << "the building list opened under the editor";
    keys(picker, QStringLiteral("Return"));  // the building in the list's first row
    EXPECT_TRUE(screen->waitUntilGone(picker, patience(seconds(30))));
    EXPECT_TRUE(screen->click(editor, 810, 230));  // 加入, under 聯絡人列表
    const XWindow contact = waitForWindow(QStringLiteral("^聯絡人資料$"));
    typeOver(contact, 210, 65, QStringLiteral("MS LEE"));
    typeOver(contact, 462, 65, QStringLiteral("91234567"));
    keys(contact, QStringLiteral("F4"));
    EXPECT_TRUE(screen->waitUntilGone(contact, patience(seconds(30))));

    typeOver(editor, 130, 141, QStringLiteral("12"));    // 層數
    typeOver(editor, 290, 141, QStringLiteral("A"));     // 單位
    typeOver(editor, 130, 171, QStringLiteral("800"));   // 建築尺數
    typeOver(editor, 290, 171, QStringLiteral("600"));   // 實用尺數
    typeOver(editor, 130, 201, QStringLiteral("650"));   // 售價 (萬)
    addEvent(editor);
    shot(editor, "property.png");
    keys(editor, QStringLiteral("F4"));
    EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30))));

    const std::string flat = "floor = '12' AND unit = 'A' AND building = " + std::to_string(buildingOid);
    EXPECT_TRUE(StoredRows::waitFor([&] { return stored->count("Property", flat) == 1; }, patience(seconds(30))))
        << "the new flat was not stored";
    const int32_t oid = static_cast<int32_t>(stored->number("SELECT _oid FROM Property WHERE " + flat).value_or(0));
    const std::string own = "owner = " + std::to_string(oid);
    EXPECT_EQ(stored->number("SELECT area FROM Property WHERE " + flat), 800);
    EXPECT_EQ(stored->number("SELECT realArea FROM Property WHERE " + flat), 600);
    EXPECT_EQ(stored->number("SELECT price FROM Property WHERE " + flat), 650);
    EXPECT_EQ(stored->number("SELECT createEmployee FROM Property WHERE " + flat), adminOid());
    EXPECT_EQ(stored->text("SELECT c.name || '/' || c.tel FROM \"Property.contacts\" p JOIN Contact c ON c._oid = p.ref "
                           "WHERE p." + own), "MS LEE/91234567");
    EXPECT_EQ(storedEvents("Property", oid), eventNote);
    return oid;
  }

  // 加入 beside 事項: the note typed straight into the dialog as it opens
  // (the cursor starts in the note), 儲存 F4. Stored with the flat.
  void addEvent(const XWindow& editor) {
    EXPECT_TRUE(screen->click(editor, 559, 430));  // 加入, beside 事項
    const XWindow form = waitForWindow(QStringLiteral("^事項資料$"));
    typeInto(form, QString::fromLatin1(eventNote));
    keys(form, QStringLiteral("F4"));
    EXPECT_TRUE(screen->waitUntilGone(form, patience(seconds(30)))) << "the event dialog stayed";
  }

  // The notes of a property or deal ("Property" or "History"), as stored.
  std::optional<std::string> storedEvents(const char* owner, int32_t oid) {
    return stored->text("SELECT group_concat(e.description, '/') FROM \"" + std::string(owner) +
                        ".events\" p JOIN Event e ON e._oid = p.ref WHERE p.owner = " + std::to_string(oid));
  }

  // 更改 F3 on the flat, 轉為成交, the price and the buyer typed, 儲存 F4;
  // the editor confirms and closes with Esc. The server holds the deal with
  // the flat's contact and note, and the buyer as the flat's new owner.
  void turnIntoSaleDeal(const XWindow& mainWindow, int32_t flat) {
    keys(mainWindow, QStringLiteral("F3"));
    const XWindow editor = waitForWindow(QStringLiteral("^樓盤資料$"));
    shot(editor, "stored_property.png");
    ASSERT_TRUE(screen->click(editor, 304, 704));  // 轉為成交
    const XWindow form = waitForWindow(QStringLiteral("^成交資料$"));
    typeOver(form, 548, 27, QStringLiteral("680"));      // 成交金額 (萬)
    typeOver(form, 548, 59, QStringLiteral("MR WONG"));  // 買方
    shot(form, "sale_deal.png");
    keys(form, QStringLiteral("F4"));
    EXPECT_TRUE(screen->waitUntilGone(form, patience(seconds(30)))) << "the deal dialog stayed";
    const XWindow done = waitForWindow(QStringLiteral("^信息$"));  // 成交資料已成功建立.
    keys(done, QStringLiteral("Return"));
    EXPECT_TRUE(screen->waitUntilGone(done, patience(seconds(30))));
    keys(editor, QStringLiteral("Escape"));
    EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30))));

    const std::string deal = "property = " + std::to_string(flat);
    ASSERT_TRUE(StoredRows::waitFor([&] { return stored->count("History", deal) == 1; }, patience(seconds(30))))
        << "no sale deal was stored";
    const int32_t dealOid = static_cast<int32_t>(stored->number("SELECT _oid FROM History WHERE " + deal).value_or(0));
    EXPECT_EQ(stored->number("SELECT price FROM History WHERE " + deal), 680);
    EXPECT_EQ(stored->text("SELECT buy FROM History WHERE " + deal), "MR WONG");
    EXPECT_EQ(stored->number("SELECT createEmployee FROM History WHERE " + deal), adminOid());
    EXPECT_EQ(storedEvents("History", dealOid), eventNote);
    EXPECT_EQ(stored->text("SELECT ownerName FROM Property WHERE _oid = " + std::to_string(flat)), "MR WONG");
  }

  // 更改 F3 on the row found: the price typed over, 儲存 F4. The server
  // stores the new price and moves the flat's version on.
  void changePrice(const XWindow& mainWindow, int32_t flat) {
    const auto field = [&](const char* name) {
      return stored->number("SELECT " + std::string(name) + " FROM Property WHERE _oid = " + std::to_string(flat));
    };
    const std::optional<long long> version = field("version");
    keys(mainWindow, QStringLiteral("F3"));
    const XWindow editor = waitForWindow(QStringLiteral("^樓盤資料$"));
    typeOver(editor, 130, 201, QStringLiteral("700"));  // 售價 (萬)
    keys(editor, QStringLiteral("F4"));
    EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30))));
    EXPECT_TRUE(StoredRows::waitFor([&] { return field("price") == 700; }, patience(seconds(30))))
        << "the new price was not stored";
    EXPECT_NE(field("version"), version);
    EXPECT_EQ(field("updateEmployee"), adminOid());
  }

  int32_t adminOid() const {
    return static_cast<int32_t>(stored->number("SELECT _oid FROM Employee WHERE id = 'ADMIN'").value_or(0));
  }


  // The main window's search by 層數 (Enter in the box searches), then 列印
  // F11: the page printed to a PDF file holds the flat found and not the
  // flat on another floor.
  void findByFloor(const XWindow& mainWindow) {
    ASSERT_TRUE(screen->click(mainWindow, 550, 73));  // 層數
    typeInto(mainWindow, QStringLiteral("12"));
    keys(mainWindow, QStringLiteral("Return"));
    keys(mainWindow, QStringLiteral("F11"));
    const XWindow preview = waitForWindow(QStringLiteral("^列印報表$"));
    const std::string printed = printToPdf(preview, "search.pdf", buildingName);
    EXPECT_EQ(printed.find(otherUnit), std::string::npos) << "the flat on another floor was printed:\n" << printed;
    keys(preview, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(preview, patience(seconds(30))));
    shot(mainWindow, "search.png");
  }

  // 員工信息, 加入 F2, 選擇員工 (the clerk, picked with a double click), the
  // text, 儲存 F4: the server stores it for the clerk, whose connection
  // lists it. Typed text stays ASCII: xdotool types other characters by
  // remapping a key for each, which a busy client can read after the next
  // remapping.
  void sendMessageToClerk(const XWindow& mainWindow) {
    const QString text = QStringLiteral("Please call the owner of 12A today");
    ASSERT_TRUE(screen->click(mainWindow, 646, 15));  // 員工信息
    const XWindow list = waitForWindow(QStringLiteral("^信息列表$"));
    keys(list, QStringLiteral("F2"));
    const XWindow form = waitForWindow(QStringLiteral("^員工信息$"));
    ASSERT_TRUE(screen->click(form, 419, 53));  // 選擇員工
    const XWindow picker = waitForWindow(QStringLiteral("^員工資料列表$"));
    ASSERT_TRUE(screen->click(picker, 60, 50, 2));  // the second row: CLERK
    ASSERT_TRUE(screen->waitUntilGone(picker, patience(seconds(30))));
    ASSERT_TRUE(screen->click(form, 400, 300));  // into the text
    typeInto(form, text);
    shot(form, "message.png");
    keys(form, QStringLiteral("F4"));
    ASSERT_TRUE(screen->waitUntilGone(form, patience(seconds(30))));

    const std::string where = "\"from\" = (SELECT _oid FROM Employee WHERE id = 'ADMIN') AND \"to\" = " +
                              std::to_string(clerkOid);
    ASSERT_TRUE(StoredRows::waitFor([&] { return stored->count("EmpMsg", where) == 1; }, patience(seconds(30))))
        << "no message from the agent to the clerk was stored";
    EXPECT_EQ(stored->text("SELECT message FROM EmpMsg WHERE " + where).value_or(""), big5(text.toStdString()));

    const std::vector<MessageListRow> received = messagesOf(*clerk);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, adminName);
    EXPECT_EQ(received[0].to, clerkName);
    EXPECT_EQ(received[0].text, text.toStdString());
    keys(list, QStringLiteral("Escape"));
    ASSERT_TRUE(screen->waitUntilGone(list, patience(seconds(30))));
  }

  void logOut(const XWindow& mainWindow) {
    keys(mainWindow, QStringLiteral("F12"));
    EXPECT_EQ(client->waitForExit(patience(seconds(30))), 0) << client->errors().toStdString();
    EXPECT_TRUE(StoredRows::waitFor([&] { return !contains(employeesOnline(*clerk), adminName); },
                                    patience(seconds(30))))
        << "the server still lists the agent online";
    EXPECT_TRUE(contains(employeesOnline(*clerk), clerkName));
  }
};

TEST_F(AgencyWalk, AnAgentLogsInWorksAndLogsOut) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_NO_FATAL_FAILURE(seedSoldProperty("3", otherUnit, 420));
  ASSERT_NO_FATAL_FAILURE(addClerk());
  ASSERT_NO_FATAL_FAILURE(startClient());

  const XWindow mainWindow = logIn();
  ASSERT_FALSE(HasFailure());

  const int32_t flat = addProperty(mainWindow);
  ASSERT_GT(flat, 0);
  findByFloor(mainWindow);
  changePrice(mainWindow, flat);
  ASSERT_NO_FATAL_FAILURE(turnIntoSaleDeal(mainWindow, flat));
  findPrintAndExportSaleDeals(mainWindow);
  sendMessageToClerk(mainWindow);

  logOut(mainWindow);
}

}  // namespace
}  // namespace e2e
