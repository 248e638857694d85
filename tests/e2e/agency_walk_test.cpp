// A day at the agency through the real programs: the agent logs in with
// KestrelonClient on a virtual screen, works as a user does with keys and
// typed text, and logs out, while a second employee is connected through
// the protocol. After each step the server's database file (or the files
// the client wrote) shows that it happened, not only the screen.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "agency_office.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/records/records.h"
#include "shared/wire/record_requests.h"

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
  int32_t buildingOid = 0;
  static constexpr const char* buildingName = "海景花園";

  // What an administrator keeps under 進階設定 before anyone adds a
  // property: a row in each lookup list and a building in a district.
  void keepLookupLists() {
    ASSERT_GT(addLookup<Category>("Category", "住宅"), 0);
    ASSERT_GT(addLookup<Type>("Type", "三房"), 0);
    ASSERT_GT(addLookup<Direction>("Direction", "東南"), 0);
    ASSERT_GT(addLookup<Detail>("Detail", "海景"), 0);
    const int32_t district = addLookup<District>("District", "沙田");
    ASSERT_GT(district, 0);
    Building building;
    building.name = big5(buildingName);
    building.district = dbReference<District>(district);
    buildingOid = addThroughServer("Building", building);
    ASSERT_GT(buildingOid, 0);
    ASSERT_EQ(stored->count("Building", "name = ?", {big5(buildingName)}), 1);
  }

  template <class Table>
  int32_t addLookup(const char* table, const char* utf8Name) {
    Table row;
    row.name = big5(utf8Name);
    return addThroughServer(table, row);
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
  ASSERT_NO_FATAL_FAILURE(addClerk());
  ASSERT_NO_FATAL_FAILURE(startClient());

  const XWindow mainWindow = logIn();
  ASSERT_FALSE(HasFailure());

  sendMessageToClerk(mainWindow);

  logOut(mainWindow);
}

}  // namespace
}  // namespace e2e
