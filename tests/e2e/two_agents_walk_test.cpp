// Two agents of one office at the same time, each with KestrelonClient on
// the same virtual screen against one server: both open the same flat, the
// second save is refused as changed by someone else and keeps what the first
// stored, and a flat deleted by one agent is not stored again by the other
// who still has it on screen. The refusal boxes come on top and take the
// keyboard, which goes back to the editor when they close.
#include "agency_office.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"

namespace e2e {
namespace {

using std::chrono::seconds;

const QString clientTitle = QStringLiteral("^Kestrelon 地產盤源管理系統");
const QString editorTitle = QStringLiteral("^樓盤資料$");
const QString boxTitle = QStringLiteral("^信息$");

class TwoAgents : public AgencyOffice {
 protected:
  std::unique_ptr<ChildProgram> firstClient;  // the administrator's; `client` is the clerk's
  int32_t clerkOid = 0;
  int32_t flatOid = 0;

  void TearDown() override {
    if (firstClient) firstClient->stop(patience(seconds(10)));
    AgencyOffice::TearDown();
  }

  void seedFlatAndClerk() {
    Property flat = flatInKeptBuilding("5", "A", 800, 600);
    flat.price = 600;
    ASSERT_GT(flatOid = addPropertyThroughServer(flat), 0);
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = big5("陳小明");
    clerk.password = "PASS";
    clerk.permission = permLogin;
    ASSERT_GT(clerkOid = addThroughServer("Employee", clerk), 0);
  }

  // The clerk's client, in a folder of its own beside the administrator's.
  void startSecondClient() {
    firstClient = std::move(client);
    clientFolder = root->path() / "client2";
    std::filesystem::create_directories(clientFolder);
    startClient();
  }

  XWindow logInAsClerk(const XWindow& otherMainWindow) {
    const XWindow dialog = waitForWindow(clientTitle, [](const XWindow& w) { return w.width < 700; });
    typeInto(dialog, QStringLiteral("CLERK"));
    keys(dialog, QStringLiteral("Tab"));
    typeInto(dialog, QStringLiteral("PASS"));
    keys(dialog, QStringLiteral("Return"));
    EXPECT_TRUE(screen->waitUntilGone(dialog, patience(seconds(30)))) << "the clerk's login dialog stayed";
    return waitForWindow(clientTitle, [&](const XWindow& w) { return w.width >= 700 && w.id != otherMainWindow.id; });
  }

  std::optional<long long> field(const char* name) {
    return stored->number("SELECT " + std::string(name) + " FROM Property WHERE _oid = " + std::to_string(flatOid));
  }

  // The box the client raised is on top with the keyboard; Enter closes it
  // and the keyboard goes back to the editor, shown again; that editor.
  XWindow answerBoxOverEditor(const char* shotName) {
    const XWindow box = waitForWindow(boxTitle);
    shot(screen->whole(), shotName);
    EXPECT_TRUE(screen->isOnTop(box)) << shotName;
    EXPECT_TRUE(keyboardIn(box)) << shotName;
    EXPECT_TRUE(screen->key(QStringLiteral("Return")));
    EXPECT_TRUE(screen->waitUntilGone(box, patience(seconds(30)))) << shotName;
    const XWindow editor = waitForWindow(editorTitle);
    EXPECT_TRUE(keyboardIn(editor)) << "the keyboard did not come back to the editor after " << shotName;
    return editor;
  }
};

TEST_F(TwoAgents, KeepWhatTheFirstSavedWhenBothWorkOnTheSameFlat) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_NO_FATAL_FAILURE(seedFlatAndClerk());
  endSeeding();
  ASSERT_NO_FATAL_FAILURE(startClient());
  const XWindow adminMain = logInAsAdministrator();
  ASSERT_NO_FATAL_FAILURE(startSecondClient());
  const XWindow clerkMain = logInAsClerk(adminMain);
  ASSERT_FALSE(HasFailure());

  // Both open the flat (the first row of both searches); the administrator
  // types a price first, the clerk fetches the flat before it is saved.
  const std::optional<long long> fetchedVersion = field("version");
  keys(adminMain, QStringLiteral("F3"));
  const XWindow adminEditor = waitForWindow(editorTitle);
  typeOver(adminEditor, 130, 201, QStringLiteral("700"));  // 售價 (萬)
  keys(clerkMain, QStringLiteral("F3"));
  const XWindow clerkEditor = waitForWindow(editorTitle, [&](const XWindow& w) { return w.id != adminEditor.id; });
  keys(adminEditor, QStringLiteral("F4"));
  ASSERT_TRUE(screen->waitUntilGone(adminEditor, patience(seconds(30))));
  ASSERT_TRUE(StoredRows::waitFor([&] { return field("price") == 700; }, patience(seconds(30))));
  EXPECT_NE(field("version"), fetchedVersion);

  // The clerk's save on the old version is refused; the editor comes back
  // with the stored flat, so saving it again keeps the administrator's price.
  typeOver(clerkEditor, 130, 201, QStringLiteral("650"));
  keys(clerkEditor, QStringLiteral("F4"));
  const XWindow refetched = answerBoxOverEditor("version_refusal.png");  // 版本錯誤, ...
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(field("price"), 700);
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  ASSERT_TRUE(screen->waitUntilGone(refetched, patience(seconds(30)))) << "the fetched flat was not saved";
  EXPECT_TRUE(StoredRows::waitFor([&] { return field("updateEmployee") == clerkOid; }, patience(seconds(30))));
  EXPECT_EQ(field("price"), 700);

  // The administrator deletes the flat that the clerk has open again; the
  // clerk's save is refused and stores nothing.
  keys(clerkMain, QStringLiteral("F3"));
  const XWindow reopened = waitForWindow(editorTitle);
  ASSERT_TRUE(screen->raise(adminMain));
  ASSERT_TRUE(screen->click(adminMain, 208, 14));  // 刪除
  const XWindow confirm = waitForWindow(boxTitle);
  keys(confirm, QStringLiteral("shift+Tab space"));  // 是
  ASSERT_TRUE(StoredRows::waitFor([&] { return stored->count("Property") == 0; }, patience(seconds(30))));
  keys(reopened, QStringLiteral("F4"));
  const XWindow shownAgain = answerBoxOverEditor("deleted_refusal.png");  // 無法更改.
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(screen->key(QStringLiteral("Escape")));
  EXPECT_TRUE(screen->waitUntilGone(shownAgain, patience(seconds(30))));
  EXPECT_EQ(stored->count("Property"), 0);
}

}  // namespace
}  // namespace e2e
