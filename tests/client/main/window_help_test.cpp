// F1 in a client window opens its help page the one way the main window
// opens its own: with the platform and working folder the main window was
// given. A missing page opens nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/property/ui/property_form.h"
#include "client/session/client_session.h"
#include "client/staff/ui/employee_form.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/support/test_platform.h"
#include "client/tables/typing.h"
#include "client/tables/ui/building_list_form.h"
#include "client/ui/client_help.h"
#include "client/tables/ui/lookup_list_form.h"
#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"
#include "support/temp_folder.h"

namespace {

// One window under test: `name` becomes the suffix of the test's name, `open` builds the window on
// the fixture's session, and `page` is the file name looked for under the help folder's
// client_help subfolder.
struct HelpKeyCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>(ClientSession&)> open;
  const char* page;
};

// Member order matters here: `record` and `folder` are declared before `help`, so both already
// exist when `help` is built from them, and C++ destroys `help` before either of them.
class WindowHelp : public testing::TestWithParam<HelpKeyCase> {
 protected:
  void SetUp() override { ensureQtApp(); }

  // Builds a fresh window on each call and presses F1 in it. It returns what the recording
  // platform opened since the last call, so a second call in the same test sees only its own
  // press.
  std::vector<std::string> pressF1() {
    const std::unique_ptr<QWidget> window = GetParam().open(session);
    window->show();
    pressKey(*window, Qt::Key_F1);
    // `std::exchange` hands back the list and leaves `record.openedDocuments` empty.
    return std::exchange(record.openedDocuments, {});
  }

  ClientSession session;  // not connected: building the windows asks nothing
  TempFolder folder{"kestrelon-help"};
  clienttest::PlatformRecord record;
  ScopedClientHelp help{clienttest::recordingPlatform(record), folder.path().string()};
  // Any box a window would show is closed at once, so none waits for a user.
  ScopedModalAnswerer noBoxes{[](const ModalShown&) { return 2; }};
};

// The first press comes before the page exists and must open nothing. The second comes after the
// file is written and must open exactly that path.
TEST_P(WindowHelp, F1OpensTheWindowsPageWhenItIsThere) {
  EXPECT_EQ(pressF1(), std::vector<std::string>{});

  // For SaleDealList this is the temp folder, then client_help, then history.htm.
  const std::filesystem::path page = folder.path() / "client_help" / GetParam().page;
  std::filesystem::create_directories(page.parent_path());
  // Any content will do: the check needs only that the file exists.
  std::ofstream(page) << "<p>";
  EXPECT_EQ(pressF1(), std::vector<std::string>{page.string()});
}

using Opened = std::unique_ptr<QWidget>;

// The last lambda names each instance after its case, e.g.
// ClientWindows/WindowHelp.F1OpensTheWindowsPageWhenItIsThere/SaleDealList. Several windows share
// one page.
INSTANTIATE_TEST_SUITE_P(
    ClientWindows, WindowHelp,
    testing::Values(
        HelpKeyCase{"SaleDealList", [](ClientSession& s) -> Opened { return std::make_unique<THistoryListForm>(s, nullptr); },
                    "history.htm"},
        HelpKeyCase{"SaleDeal", [](ClientSession& s) -> Opened { return std::make_unique<THistoryForm>(s, nullptr); },
                    "history.htm"},
        HelpKeyCase{"BuildingList", [](ClientSession& s) -> Opened { return std::make_unique<TBuildingListForm>(s, nullptr); },
                    "setting.htm"},
        HelpKeyCase{"LookupList",
                    [](ClientSession& s) -> Opened { return std::make_unique<TLookupListForm>(LookupTable::district, s, nullptr); },
                    "setting.htm"},
        HelpKeyCase{"EmployeeList", [](ClientSession& s) -> Opened { return std::make_unique<TEmployeeListForm>(nullptr, s); },
                    "setting.htm"},
        HelpKeyCase{"EmployeeEditor", [](ClientSession&) -> Opened { return std::make_unique<TEmployeeForm>(nullptr); },
                    "setting.htm"},
        HelpKeyCase{"MessageList", [](ClientSession& s) -> Opened { return std::make_unique<TEmpMsgListForm>(nullptr, s); },
                    "message.htm"},
        HelpKeyCase{"Message", [](ClientSession& s) -> Opened { return std::make_unique<TEmpMsgForm>(nullptr, s); },
                    "message.htm"},
        HelpKeyCase{"PropertyEditor", [](ClientSession& s) -> Opened { return std::make_unique<TPropertyForm>(s, nullptr); },
                    "insert.htm"}),
    [](const testing::TestParamInfo<HelpKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
