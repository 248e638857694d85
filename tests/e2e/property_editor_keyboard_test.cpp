// The property editor on a real X server, worked from the keyboard alone: a
// box the editor raises takes the keyboard and gives it back to the editor
// when it closes, so the agent types on and the editor's keys still work
// without a click to bring the window back.
#include "agency_office.h"

namespace e2e {
namespace {

using std::chrono::seconds;

using EditorKeyboard = AgencyOffice;

TEST_F(EditorKeyboard, AfterARefusedPriceTheAgentTypesTheRightOneAndSavesWithF4) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  endSeeding();
  ASSERT_NO_FATAL_FAILURE(startClient());
  const XWindow mainWindow = logInAsAdministrator();
  ASSERT_FALSE(HasFailure());

  keys(mainWindow, QStringLiteral("F2"));
  const XWindow editor = waitForWindow(QStringLiteral("^樓盤資料$"));
  keys(editor, QStringLiteral("F7"));
  const XWindow picker = waitForWindow(QStringLiteral("^樓盤列表$"));
  keys(picker, QStringLiteral("Return"));  // the building in the first row
  ASSERT_TRUE(screen->waitUntilGone(picker, patience(seconds(30))));
  ASSERT_TRUE(keyboardIn(editor)) << "the keyboard did not come back to the editor after the building list";

  // From here on no window is focused by the test: the keys go wherever the
  // client put the keyboard. The picker left the cursor in 層數.
  EXPECT_TRUE(screen->type(QStringLiteral("5")));
  EXPECT_TRUE(screen->key(QStringLiteral("Tab")));
  EXPECT_TRUE(screen->type(QStringLiteral("A")));
  EXPECT_TRUE(screen->key(QStringLiteral("Tab Tab Tab Tab")));  // past 描述 and the areas to 售價
  EXPECT_TRUE(screen->type(QStringLiteral("100001")));
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  const XWindow refusal = waitForWindow(QStringLiteral("^信息$"));  // 售價太大錯誤.
  EXPECT_TRUE(screen->isOnTop(refusal));
  EXPECT_TRUE(screen->key(QStringLiteral("Return")));
  ASSERT_TRUE(screen->waitUntilGone(refusal, patience(seconds(30))));
  ASSERT_TRUE(keyboardIn(editor)) << "the keyboard did not come back to the editor after its box";

  // The refused price is selected: what is typed replaces it.
  EXPECT_TRUE(screen->type(QStringLiteral("650")));
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30)))) << "F4 after the refusal did not save";
  const std::string flat = "floor = '5' AND unit = 'A' AND building = " + std::to_string(buildingOid);
  EXPECT_TRUE(StoredRows::waitFor([&] { return stored->count("Property", flat) == 1; }, patience(seconds(30))))
      << "the flat was not stored";
  EXPECT_EQ(stored->number("SELECT price FROM Property WHERE " + flat), 650);
}

}  // namespace
}  // namespace e2e
