// Every window and dialog of the client fits a 1024 x 768 screen whole: what
// it needs at the least, and the size it opens at, leave room for the title
// bar, so no box, button or scroll bar lies off the screen.
#include <QScreen>
#include <QTableWidget>

#include <functional>
#include <memory>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/deals/ui/rent_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/print/ui/mortgage_form.h"
#include "client/print/ui/print_preview_form.h"
#include "client/property/ui/event_form.h"
#include "client/property/ui/property_form.h"
#include "client/session/ui/client_setup_form.h"
#include "client/session/ui/password_form.h"
#include "client/staff/ui/employee_form.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/tables/ui/building_form.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/tables/ui/lookup_form.h"
#include "client/tables/ui/lookup_list_form.h"
#include "client/tables/ui/setting_form.h"
#include "main_window_fixture.h"
#include "shared/ui/folder_select_form.h"
#include "shared/ui/warning_form.h"
#include "shared/ui/yes_no_form.h"

namespace {

// The screen less a title bar.
const QSize room(1024, 740);

// Adds nothing to MainWindowTest; it only gives the tests a suite name of their own.
class WindowSizesTest : public clienttest::MainWindowTest {};

TEST_F(WindowSizesTest, EveryWindowFitsA1024By768Screen) {
  auto form = loggedInForm();
  ClientSession& session = form->session;
  QWidget* owner = form.get();
  // Kept alive for the whole loop, because the settings entry below passes its address to
  // TSettingForm.
  TBuildingListForm buildings(session, owner);
  using Make = std::function<std::unique_ptr<QWidget>()>;
  // Each entry builds one window on demand, so only one extra window exists at a time. The "main
  // window" entry returns an empty pointer, which makes the loop measure the logged-in form
  // itself.
  const std::vector<std::pair<const char*, Make>> windows = {
      {"main window", [&] { return std::unique_ptr<QWidget>(); }},
      {"sale-deal list", [&] { return std::make_unique<THistoryListForm>(session, owner); }},
      {"rent list", [&] { return std::make_unique<TRentListForm>(session, owner); }},
      {"sale-deal window", [&] { return std::make_unique<THistoryForm>(session, owner); }},
      {"rent window", [&] { return std::make_unique<TRentForm>(session, owner); }},
      {"new sale deal", [&] { return std::make_unique<TDealForm>(owner); }},
      {"new rent deal", [&] { return std::make_unique<TRentDealForm>(owner); }},
      {"property editor", [&] { return std::make_unique<TPropertyForm>(session, owner); }},
      {"event", [&] { return std::make_unique<TEventForm>(owner); }},
      {"message list", [&] { return std::make_unique<TEmpMsgListForm>(owner, session); }},
      {"message", [&] { return std::make_unique<TEmpMsgForm>(owner, session); }},
      {"employee list", [&] { return std::make_unique<TEmployeeListForm>(owner, session); }},
      {"employee", [&] { return std::make_unique<TEmployeeForm>(owner); }},
      {"building list", [&] { return std::make_unique<TBuildingListForm>(session, owner); }},
      {"building", [&] { return std::make_unique<TBuildingForm>(owner); }},
      {"contact", [&] { return std::make_unique<TContactForm>(owner); }},
      {"lookup list", [&] { return std::make_unique<TLookupListForm>(LookupTable::district, session, owner); }},
      {"lookup", [&] { return std::make_unique<TLookupForm>(LookupTable::district, owner); }},
      {"settings", [&] { return std::make_unique<TSettingForm>(session, &buildings, owner); }},
      {"print preview", [&] { return std::make_unique<TPrintPreviewForm>(owner); }},
      {"mortgage calculator", [&] { return std::make_unique<TMortgageForm>(owner); }},
      {"password", [&] { return std::make_unique<TPasswordForm>(owner); }},
      {"server address", [&] { return std::make_unique<TClientSetupForm>(form->platform, form->session.workingFolder, owner); }},
      {"login", [&] { return std::make_unique<TEmployeeLoginForm>(form->platform, form->session.workingFolder, owner); }},
      {"yes/no box", [&] { return std::make_unique<TYesNoForm>(owner); }},
      {"warning", [&] { return std::make_unique<TWarningForm>(owner); }},
      {"folder choice", [&] { return std::make_unique<TFolderSelectForm>(owner); }},
  };
  // SCOPED_TRACE puts the entry's name on any failure inside this pass, so a failing size names
  // its window.
  for (const auto& [name, make] : windows) {
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> made = make();
    // An empty pointer falls back to the main form. Every other window is owned by `made` and
    // destroyed at the end of its pass.
    QWidget& window = made ? *made : static_cast<QWidget&>(*form);
    // The larger of the two in each direction. A hint of 600 x 800 with a minimum of 700 x 500
    // gives 700 x 800, which fails the height check against 740.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    EXPECT_LE(least.width(), room.width());
    EXPECT_LE(least.height(), room.height());
    // Not maximised, it opens within the screen too.
    window.setWindowState(Qt::WindowNoState);
    // The size is read after the state change, so a window that opens larger than the room fails
    // here even when its minimum fits.
    EXPECT_LE(window.width(), room.width());
    EXPECT_LE(window.height(), room.height());
  }
}

// The list grids' columns fit the screen beside a vertical scroll bar, so
// no column lies beyond the window's edge.
TEST_F(WindowSizesTest, ListGridsFitTheScreenWhole) {
  // Each list window is built with the main form as parent and measured right after construction,
  // without being shown.
  auto form = loggedInForm();
  ClientSession& session = form->session;
  // Adds the widths of the columns that are not hidden. A hidden column counts 0 however wide it
  // is set.
  auto widthOf = [](const QTableWidget& grid) {
    int total = 0;
    for (int c = 0; c < grid.columnCount(); ++c) total += grid.isColumnHidden(c) ? 0 : grid.columnWidth(c);
    return total;
  };
  // 1024 - 24 leaves 1000 pixels for the columns.
  const int gridRoom = room.width() - 24;  // the frame and a scroll bar
  THistoryListForm sales(session, form.get());
  TRentListForm rents(session, form.get());
  TBuildingListForm buildings(session, form.get());
  // `form->grid` is the main window's own result grid. The other three grids belong to the list
  // windows built above.
  EXPECT_LE(widthOf(*form->grid), gridRoom) << "result grid";
  EXPECT_LE(widthOf(*sales.grid), gridRoom) << "sale-deal list";
  EXPECT_LE(widthOf(*rents.grid), gridRoom) << "rent list";
  EXPECT_LE(widthOf(*buildings.grid), gridRoom) << "building list";
}

}  // namespace
