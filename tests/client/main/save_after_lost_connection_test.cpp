// Every window that sends what the agent typed, when the connection goes
// while it is open: the server restarts, stays away until the agent saves
// again, or breaks off its reply to the save. The window keeps every entry
// and says why the save failed; the agent's next save (the entries not typed
// again) stores them, once.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <ostream>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/deals/ui/rent_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/main/main_window_fixture.h"
#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/property/property_form_fixture.h"
#include "client/property/ui/event_form.h"
#include "client/session/ui/password_form.h"
#include "client/staff/ui/employee_form.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/support/scripted_peer.h"
#include "client/tables/ui/building_form.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/tables/ui/lookup_form.h"
#include "client/tables/ui/lookup_list_form.h"
#include "client/ui/big5_memo.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"
#include "shared/wire/login_wire.h"

namespace propertytest {
namespace {

using clienttest::ScriptedPeer;

// The notice counted after each run: once for the two losses that fail the first save, and never
// when the server was restarted before the save.
const QString lost = QStringLiteral("斷線了, 請從新連線.");

// restarted brings the server back before the save is pressed, so the first save succeeds;
// awayUntilSavedAgain leaves it stopped until serverBack runs; brokeOffUnderWay sends the save to
// a ScriptedPeer instead of the real server.
enum class Loss { restarted, awayUntilSavedAgain, brokeOffUnderWay };
struct LossCase {
  const char* name;
  Loss loss;
};
// Lets gtest print the parameter by its name instead of its raw bytes.
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class SaveAfterLostConnection;

// Unchecked downcast: the caller must hold a dialog of exactly that class, which holds here
// because each answer is registered under the class name it casts to.
template <class Dialog>
Dialog& as(QDialog& dialog) {
  return static_cast<Dialog&>(dialog);
}

// A window that sends typed entries: the dialog that holds them, what it
// says when its save fails, how the entries are typed and found again, how
// the agent opens it (the call returns when it has closed), and how many
// times the entries were stored.
struct SavingWindow {
  // Joined with the loss's name to form the test's name.
  const char* name;
  // The class name the modal script matches when the dialog shows.
  QString dialog;
  // The message expected once after the failed save, and never when the first save succeeds.
  QString refusal;
  // Fills the fields through the dialog's widgets, as the agent would.
  std::function<void(SaveAfterLostConnection&, QDialog&)> type;
  // True when every typed field still holds its text on the second showing.
  std::function<bool(QDialog&)> kept;
  // Blocks until the window has closed, so both answers must be registered before it is called.
  std::function<void(SaveAfterLostConnection&, TMainForm&)> open;
  // The test expects exactly 1; a save stored twice gives 2, and a lost one gives 0.
  std::function<int(SaveAfterLostConnection&)> stored;
  // The button pressed to save; only PasswordDialog overrides it, with 確定.
  QString saveCaption = QStringLiteral("儲存 F4");
};
void PrintTo(const SavingWindow& w, std::ostream* out) { *out << w.name; }

// Each run takes one window and one loss; the suite crosses all 18 windows with the 3 losses for
// 54 runs.
class SaveAfterLostConnection : public PropertySeeding<clienttest::MainWindowTest>,
                                public ::testing::WithParamInterface<std::tuple<SavingWindow, LossCase>> {
 public:
  void SetUp() override {
    PropertySeeding::SetUp();
    // The seeded flat's oid, kept for selectFlat and storedFlat.
    flat = seedProperty("3");
    History sale;
    sale.property = dbReference<Property>(flat);
    sale.createEmployee = dbReference<Employee>(session().currentEmployee.oid);
    // One day before now, narrowed to int32 seconds; for example a current time of 1,700,086,400
    // gives 1,700,000,000.
    sale.transDate = dbDateTime(static_cast<int32_t>(QDateTime::currentSecsSinceEpoch()) - 86400);
    sale.price = 400;
    sale.buy = "BUYER";
    // A sale on the flat gives the sale deal list a first row for SaleDealWindow and
    // SaleDealContactEditor.
    stored().addWith(sale, {}, {});
    Rent rent;
    rent.property = sale.property;
    // The rent's three dates all take the sale's date.
    rent.transDate = rent.rentFrom = rent.rentTo = sale.transDate;
    rent.price = 10;
    // A rent gives the rent list a first row for RentWindow.
    stored().addRentWith(rent, {});
    // BOB is the row EmployeeEditorChange selects and renames.
    addEmployee("BOB", "PW", permLogin, "Bob");
  }

  // The main window's result grid stands on the seeded flat.
  void selectFlat(TMainForm& main) {
    // Matches column 0 against the flat's oid in decimal and makes column 1 current. The loop goes
    // on after a match, so with duplicates the last matching row stays current; with no match the
    // current row is left alone.
    for (int row = 0; row < main.grid->rowCount(); ++row)
      if (main.grid->item(row, 0)->text() == QString::number(flat)) main.grid->setCurrentCell(row, 1);
  }
  // How many stored rows of T pass the test.
  template <class T>
  int countStored(const std::function<bool(const T&)>& passes) {
    // Reads every stored row of T and counts those the predicate accepts; an empty table gives 0.
    int n = 0;
    for (const T& row : stored().all<T>()) n += passes(row) ? 1 : 0;
    return n;
  }
  // These three give the table's lambdas, which sit outside the fixture, the modal script, the
  // seeded building and the flat as it is stored now.
  clienttest::ModalScript& script() { return modal(); }
  oid_t seededBuilding() const { return building; }
  Property storedFlat() { return storedProperty(flat); }

  // After the entries are typed, before the save: the connection goes.
  void loseConnection(TMainForm& main, Loss loss) {
    // Runs inside the first answer, after typing and before the save button is pressed.
    switch (loss) {
      case Loss::restarted:
        // Stop and serve again at once: the session's old connection is gone, but a server is
        // there when the save reconnects.
        server().stopServing();
        // An ASSERT here only returns from loseConnection; the failure is still recorded for the
        // test.
        ASSERT_TRUE(server().serveAgain());
        return;
      case Loss::awayUntilSavedAgain:
        // Nothing answers now, so the first save fails; serverBack restarts the server inside the
        // second answer.
        server().stopServing();
        return;
      case Loss::brokeOffUnderWay: {
        // Known lost; the server the session finds next logs it in and
        // breaks off its reply to the save.
        Employee admin;
        // Captures the bytes a login reply for the admin would write, so the peer can replay them.
        const std::string login = ScriptedPeer::written([&](WWWconnection& con) {
          writeLoginReply(con, LoginReply{server().adminOid(), admin, ""});
        });
        // The peer answers the reconnecting login in full, then sends only part of an int32 as the
        // save's reply and closes. Its requestsSeen count later checks that the save was sent
        // once.
        peer = std::make_unique<ScriptedPeer>(std::vector<std::string>{login, ScriptedPeer::cutShort(ScriptedPeer::int32(-1), 2)},
                                              ScriptedPeer::End::Close);
        // Points the session at the peer, and the disconnect makes the next request reconnect
        // there.
        main.session.serverAddress = "127.0.0.1:" + std::to_string(peer->port());
        main.session.disconnect();
        return;
      }
    }
  }
  // Before the agent saves again: the server is there once more.
  void serverBack(TMainForm& main, Loss loss) {
    // Only this loss left the server stopped; after a restart or a broken reply the real server is
    // still serving.
    if (loss == Loss::awayUntilSavedAgain) {
      ASSERT_TRUE(server().serveAgain());
    }
    // Set for every loss; for brokeOffUnderWay it undoes the switch to the peer, so the second
    // save reaches the real server.
    main.session.serverAddress = "127.0.0.1:" + std::to_string(server().port());
  }

  // Set in SetUp; 0 until then.
  oid_t flat = 0;
  // Made only for brokeOffUnderWay, which is why the test checks it for null before reading it.
  std::unique_ptr<ScriptedPeer> peer;
};

// The grid's current row becomes the first one whose column holds the text.
void selectRowHolding(QTableWidget& grid, int column, const QString& text) {
  // Null items are skipped. Like selectFlat, the loop goes on after a match, so the last matching
  // row is the one left current.
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.item(row, column) && grid.item(row, column)->text() == text) grid.setCurrentCell(row, column);
}

// Opens the property editor on the seeded flat and, inside it, runs `inside`
// before closing it without saving it.
void insideStoredFlat(SaveAfterLostConnection& f, TMainForm& main, std::function<void(TPropertyForm&)> inside) {
  // Runs inside while the property editor shows, so the nested window opens and closes from within
  // it; the editor then closes with result 2. The answer must be registered before the trigger,
  // which blocks.
  f.script().answer("TPropertyForm", [inside](const ModalShown& shown) {
    inside(as<TPropertyForm>(shown.dialog));
    return 2;
  });
  // The update action works on the grid's current row, so the flat must be selected first.
  f.selectFlat(main);
  main.updateAction->trigger();
}

// Opens a deal list and, from it, the window of its first deal.
template <class List>
void firstDealOf(TMainForm& main) {
  // Made on the stack and opened on the main window's session; it is gone once the deal window has
  // closed.
  List list(main.session, &main);
  // The district and type choices are given before the query.
  list.setLookups(fetchLookupChoices(main.session, LookupTable::district),
                 fetchLookupChoices(main.session, LookupTable::type));
  list.queryDeals();
  // Row 0 is the deal seeded in SetUp, the only one of its kind.
  list.grid->selectRow(0);
  list.viewAction->trigger();
}

const SavingWindow windows[] = {
    {"PropertyEditorAdd", "TPropertyForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection& f, QDialog& d) {
       // The building reference is set directly, since the test types no building name.
       auto& form = as<TPropertyForm>(d);
       form.buildingRef = dbReference<Building>(f.seededBuilding());
       form.floor->setText("20");
       form.unit->setText("B");
     },
     [](QDialog& d) { return as<TPropertyForm>(d).floor->text() == "20" && as<TPropertyForm>(d).unit->text() == "B"; },
     [](SaveAfterLostConnection&, TMainForm& main) { main.insertAction->trigger(); },
     [](SaveAfterLostConnection& f) { return f.countStored<Property>([](const Property& p) { return p.floor == "20"; }); }},
    {"PropertyEditorChange", "TPropertyForm", QStringLiteral("無法更改."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TPropertyForm>(d).price->setText("600"); },
     [](QDialog& d) { return as<TPropertyForm>(d).price->text() == "600"; },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       f.selectFlat(main);
       main.updateAction->trigger();
     },
     // Each stored change moves the version on by one.
     [](SaveAfterLostConnection& f) { return f.storedFlat().price == 600.0f ? f.storedFlat().version : 0; }},
    {"PropertyEditorCopyAdd", "TPropertyForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TPropertyForm>(d).floor->setText("10"); },
     [](QDialog& d) { return as<TPropertyForm>(d).floor->text() == "10"; },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // With copy checked, insert starts from the selected flat, so selectFlat must run before
       // the trigger.
       main.copyInsert->setChecked(true);
       f.selectFlat(main);
       main.insertAction->trigger();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Property>([](const Property& p) { return p.floor == "10"; }); }},
    {"ContactEditor", "TContactForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) {
       as<TContactForm>(d).name->setText(QStringLiteral("陳先生"));
       as<TContactForm>(d).tel->setText("1111");
     },
     [](QDialog& d) { return as<TContactForm>(d).name->text() == QStringLiteral("陳先生") && as<TContactForm>(d).tel->text() == "1111"; },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // The contact editor opens from a button inside the flat's property editor.
       insideStoredFlat(f, main, [](TPropertyForm& form) { form.insertContactClick(); });
     },
     [](SaveAfterLostConnection& f) {
       // The flat's contact list and all stored Contact rows must agree in number, so a contact
       // stored but not linked to the flat, or linked twice, fails here.
       EXPECT_EQ(f.storedFlat().contacts.length(), static_cast<std::size_t>(f.countStored<Contact>([](const Contact&) { return true; })));
       return f.countStored<Contact>([](const Contact& c) { return c.name == big5("陳先生"); });
     }},
    {"EventEditor", "TEventForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TEventForm>(d).description->setPlainText(QStringLiteral("放盤")); },
     [](QDialog& d) { return as<TEventForm>(d).description->toPlainText() == QStringLiteral("放盤"); },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // The event editor also opens from inside the property editor.
       insideStoredFlat(f, main, [](TPropertyForm& form) { form.insertEventClick(); });
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Event>([](const Event& e) { return e.description == big5("放盤"); }); }},
    {"NewSaleDealDialog", "TDealForm", QStringLiteral("無法加入成交."),
     [](SaveAfterLostConnection&, QDialog& d) {
       as<TDealForm>(d).price->setText("500");
       as<TDealForm>(d).buy->setText("LEE");
     },
     [](QDialog& d) { return as<TDealForm>(d).price->text() == "500" && as<TDealForm>(d).buy->text() == "LEE"; },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // The new sale dialog opens from the property editor's history button.
       insideStoredFlat(f, main, [](TPropertyForm& form) { form.addHistoryButtonClick(); });
     },
     [](SaveAfterLostConnection& f) { return f.countStored<History>([](const History& h) { return h.buy == "LEE"; }); }},
    {"NewRentDealDialog", "TRentDealForm", QStringLiteral("無法加入出租."),
     [](SaveAfterLostConnection&, QDialog& d) {
       as<TRentDealForm>(d).price->setText("15");
       as<TRentDealForm>(d).buy->setText("TENANT");
     },
     [](QDialog& d) { return as<TRentDealForm>(d).price->text() == "15" && as<TRentDealForm>(d).buy->text() == "TENANT"; },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // The new rent dialog opens from the property editor's rent button.
       insideStoredFlat(f, main, [](TPropertyForm& form) { form.addRentButtonClick(); });
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Rent>([](const Rent& r) { return r.buy == "TENANT"; }); }},
    {"SaleDealWindow", "THistoryForm", QStringLiteral("無法更改."),
     [](SaveAfterLostConnection&, QDialog& d) {
       // Both the price and the remark must be stored together to count.
       as<THistoryForm>(d).price->setText("450");
       as<THistoryForm>(d).remark->setPlainText(QStringLiteral("已成交"));
     },
     [](QDialog& d) { return as<THistoryForm>(d).price->text() == "450" && as<THistoryForm>(d).remark->toPlainText() == QStringLiteral("已成交"); },
     [](SaveAfterLostConnection&, TMainForm& main) { firstDealOf<THistoryListForm>(main); },
     [](SaveAfterLostConnection& f) { return f.countStored<History>([](const History& h) { return h.remark == big5("已成交") && h.price == 450.0f; }); }},
    {"RentWindow", "TRentForm", QStringLiteral("無法更改."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TRentForm>(d).info->setText("FURNISHED"); },
     [](QDialog& d) { return as<TRentForm>(d).info->text() == "FURNISHED"; },
     [](SaveAfterLostConnection&, TMainForm& main) { firstDealOf<TRentListForm>(main); },
     [](SaveAfterLostConnection& f) { return f.countStored<Rent>([](const Rent& r) { return r.info == "FURNISHED"; }); }},
    {"SaleDealContactEditor", "TContactForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TContactForm>(d).name->setText(QStringLiteral("黃先生")); },
     [](QDialog& d) { return as<TContactForm>(d).name->text() == QStringLiteral("黃先生"); },
     [](SaveAfterLostConnection& f, TMainForm& main) {
       // Registered before the list opens the sale window; the contact editor runs inside this
       // answer, and the sale window then closes with cancel.
       f.script().answer("THistoryForm", [](const ModalShown& shown) {
         as<THistoryForm>(shown.dialog).insertContactClick();
         return ModalResult::cancel;
       });
       // The sale deal seeded in SetUp is the first row, so its window is the one answered above.
       firstDealOf<THistoryListForm>(main);
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Contact>([](const Contact& c) { return c.name == big5("黃先生"); }); }},
    {"EmployeeEditor", "TEmployeeForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) {
       // All three fields are filled before the save is pressed; kept checks only the id and the
       // name.
       as<TEmployeeForm>(d).id->setText("AMY");
       as<TEmployeeForm>(d).password->setText("PW");
       as<TEmployeeForm>(d).name->setText("Amy");
     },
     [](QDialog& d) { return as<TEmployeeForm>(d).id->text() == "AMY" && as<TEmployeeForm>(d).name->text() == "Amy"; },
     [](SaveAfterLostConnection&, TMainForm& main) { TEmployeeListForm(&main, main.session).insertActionExecute(); },
     [](SaveAfterLostConnection& f) { return f.countStored<Employee>([](const Employee& e) { return e.id == "AMY"; }); }},
    {"PasswordDialog", "TPasswordForm", QStringLiteral("密碼無法更改."),
     [](SaveAfterLostConnection&, QDialog& d) {
       as<TPasswordForm>(d).oldPassword->setText("QARVO");
       as<TPasswordForm>(d).newPassword->setText("NEWPW");
       // The new password and its repeat match, so only the lost connection can make the save
       // fail.
       as<TPasswordForm>(d).verifyPassword->setText("NEWPW");
     },
     [](QDialog& d) { return as<TPasswordForm>(d).newPassword->text() == "NEWPW" && as<TPasswordForm>(d).verifyPassword->text() == "NEWPW"; },
     [](SaveAfterLostConnection&, TMainForm& main) { main.passwordActionExecute(); },
     [](SaveAfterLostConnection& f) { return f.countStored<Employee>([](const Employee& e) { return e.password == "NEWPW"; }); },
     QStringLiteral("確定")},
    {"MessageDialog", "TEmpMsgForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TEmpMsgForm>(d).message->setPlainText(QStringLiteral("明天放假")); },
     [](QDialog& d) { return as<TEmpMsgForm>(d).message->toPlainText() == QStringLiteral("明天放假"); },
     [](SaveAfterLostConnection&, TMainForm& main) { TEmpMsgListForm(&main, main.session).insertActionExecute(); },
     [](SaveAfterLostConnection& f) { return f.countStored<EmpMsg>([](const EmpMsg&) { return true; }); }},
    {"LookupEditor", "TLookupForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TLookupForm>(d).name->setText(QStringLiteral("村屋")); },
     [](QDialog& d) { return as<TLookupForm>(d).name->text() == QStringLiteral("村屋"); },
     [](SaveAfterLostConnection&, TMainForm& main) {
       // A temporary list on the type table; its insert opens the lookup editor and returns when
       // it closes.
       TLookupListForm(LookupTable::type, main.session, &main).insertActionExecute();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Type>([](const Type& t) { return t.name == big5("村屋"); }); }},
    {"EmployeeEditorChange", "TEmployeeForm", QStringLiteral("不能更改."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TEmployeeForm>(d).name->setText("Robert"); },
     [](QDialog& d) { return as<TEmployeeForm>(d).name->text() == "Robert"; },
     [](SaveAfterLostConnection&, TMainForm& main) {
       // Loaded before selecting, since the grid is empty until then.
       TEmployeeListForm list(&main, main.session);
       list.loadList();
       // Column 1 holds the id; BOB was added in SetUp.
       selectRowHolding(*list.grid, 1, "BOB");
       list.updateActionExecute();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Employee>([](const Employee& e) { return e.name == "Robert"; }); }},
    {"LookupEditorChange", "TLookupForm", QStringLiteral("不能更改."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TLookupForm>(d).name->setText(QStringLiteral("三房")); },
     [](QDialog& d) { return as<TLookupForm>(d).name->text() == QStringLiteral("三房"); },
     [](SaveAfterLostConnection&, TMainForm& main) {
       TLookupListForm list(LookupTable::type, main.session, &main);
       list.loadList();
       // Column 2 holds the type's name; the matching row is renamed to 三房.
       selectRowHolding(*list.grid, 2, QStringLiteral("兩房"));
       list.updateActionExecute();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Type>([](const Type& t) { return t.name == big5("三房"); }); }},
    {"BuildingEditorChange", "TBuildingForm", QStringLiteral("不能更改."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TBuildingForm>(d).remark->setText("SEA VIEW"); },
     [](QDialog& d) { return as<TBuildingForm>(d).remark->text() == "SEA VIEW"; },
     [](SaveAfterLostConnection&, TMainForm& main) {
       TBuildingListForm list(main.session, &main);
       list.loadDistricts();
       // Loads the districts first so the grid has a first row to edit.
       list.grid->setCurrentCell(0, 1);
       list.updateActionExecute();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Building>([](const Building& b) { return b.remark == "SEA VIEW"; }); }},
    {"BuildingEditor", "TBuildingForm", QStringLiteral("無法加入."),
     [](SaveAfterLostConnection&, QDialog& d) { as<TBuildingForm>(d).name->setText("TOWER"); },
     [](QDialog& d) { return as<TBuildingForm>(d).name->text() == "TOWER"; },
     [](SaveAfterLostConnection&, TMainForm& main) {
       TBuildingListForm list(main.session, &main);
       list.loadDistricts();
       // Insert needs the districts loaded, just as the change does.
       list.insertActionExecute();
     },
     [](SaveAfterLostConnection& f) { return f.countStored<Building>([](const Building& b) { return b.name == "TOWER"; }); }},
};

// Crossed with every window by INSTANTIATE_TEST_SUITE_P.
const LossCase losses[] = {
    {"ServerRestarted", Loss::restarted},
    {"ServerAwayUntilSavedAgain", Loss::awayUntilSavedAgain},
    {"ReplyBrokeOffUnderWay", Loss::brokeOffUnderWay},
};

TEST_P(SaveAfterLostConnection, TheEntriesAreKeptAndStoredOnceWhenTheServerIsBack) {
  const SavingWindow& window = std::get<0>(GetParam());
  const Loss loss = std::get<1>(GetParam()).loss;
  // The main window, logged in and connected before anything is typed.
  auto main = loggedInForm();
  // Captures the test by reference; it runs when open shows the dialog, and the connection is lost
  // between typing and the save.
  modal().answer(window.dialog, [&](const ModalShown& shown) {
    window.type(*this, shown.dialog);
    loseConnection(*main, loss);
    return pressButton(shown, window.saveCaption);
  });
  // Only one showing is expected after a restart, since the first save succeeds; the flag stays
  // true because no second answer runs.
  bool keptForTheAgent = loss == Loss::restarted;
  if (loss != Loss::restarted) {
    // Registered second for the same class, it answers the showing after the failed save. It
    // checks the entries before anything is retyped, brings the server back, then saves again.
    modal().answer(window.dialog, [&](const ModalShown& shown) {
      keptForTheAgent = window.kept(shown.dialog);
      serverBack(*main, loss);
      return pressButton(shown, window.saveCaption);
    });
  }
  // Returns only after every dialog it opened has closed, so both answers have run.
  window.open(*this, *main);

  EXPECT_TRUE(keptForTheAgent) << "the entries are there when the window shows again";
  EXPECT_EQ(window.stored(*this), 1) << "stored once";
  // One failure notice and one refusal are expected for the losses that fail the first save, and
  // none after a restart.
  const int failed = loss == Loss::restarted ? 0 : 1;
  EXPECT_EQ(modal().count(lost), failed);
  EXPECT_EQ(modal().count(window.refusal), failed);
  if (peer) {
    // Two requests: the reconnecting login and the one save that broke off. A count of 3 would
    // mean the save was sent again to the peer.
    EXPECT_EQ(peer->requestsSeen(), 2) << "the login and the save, not sent again";
  }
  EXPECT_TRUE(main->session.connected());
  // The timer must run again, just as after a normal login.
  EXPECT_TRUE(main->Timer1.isActive()) << "connected again as after a login";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SaveAfterLostConnection, ::testing::Combine(::testing::ValuesIn(windows), ::testing::ValuesIn(losses)),
    [](const ::testing::TestParamInfo<std::tuple<SavingWindow, LossCase>>& info) {
      // Joined with an underscore, for example PasswordDialog_ReplyBrokeOffUnderWay.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace propertytest
