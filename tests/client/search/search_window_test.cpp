// The property search of the main window against the in-process server: the
// criteria, the employee/date search, paging, sorting by the headers, the
// user's selection and printing it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>

#include "client/main/main_window_fixture.h"
#include "client/print/read_back.h"
#include "client/print/ui/print_preview_form.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/search/ui/property_grid.h"
#include "client/support/scripted_peer.h"
#include "client/tables/screenshot.h"
#include "client/tables/ui/building_list_form.h"
#include "platform/big5.h"
#include "server/handlers/session/handler_context.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"
#include "shared/wire/sub_record_wire.h"

namespace {

using clienttest::ScriptedPeer;

// One seeded property; `key` names it in the checks.
struct Flat {
  // Shown in grid column 2, which is how the tests identify flats.
  const char* key;
  int category, type, direction, detail, building;  // indexes into the seeded rows
  const char* floor;
  const char* unit;
  // realArea is the net area compared and shown when the area type is set to 實用.
  int16_t area, realArea;
  // price and rent feed the average-price and average-rent criteria, for example 500 x 10000 / 600
  // for K01.
  float price, rent;
  const char* text;  // ss, book, ownerName, remark and hint hold it
  // The property's own contact text. The contact box matches either this text or the contact
  // record's name.
  const char* contact;
  const char* contactName;
  const char* tel;
};

// Every expected key set below is read off this table. For example, category 1 (商舖) is set on K03,
// K04, K06, K08 and K10, which category list index 2 selects, since the seeded names start at list
// index 1.
const Flat flats[] = {
    {"K01", 0, 0, 0, 0, 0, "3", "A", 600, 450, 500, 15, "SEA", "CHAN", "WONG", "91234567"},
    {"K02", 0, 1, 1, 1, 0, "3", "B", 700, 560, 650, 18, "HILL", "LEE", "HO", "92345678"},
    {"K03", 1, 0, 0, 1, 1, "12", "A", 900, 700, 1000, 25, "SEA VIEW", "WONG", "CHAN", "93456789"},
    {"K04", 1, 1, 1, 0, 1, "12", "C", 1200, 1000, 1500, 30, "GARDEN", "LAM", "LAM", "94567890"},
    {"K05", 0, 0, 1, 0, 2, "20", "A", 450, 300, 320, 12, "ROOF", "O'NEIL", "O'NEIL", "95678901"},
    {"K06", 1, 1, 0, 1, 2, "20", "B", 800, 640, 880, 22, "POOL", "CHEUNG", "YIP", "96789012"},
    {"K07", 0, 1, 0, 0, 0, "5", "D", 650, 500, 700, 16, "QUIET", "TSE", "TSE", "97890123"},
    {"K08", 1, 0, 1, 1, 1, "8", "E", 1000, 800, 1200, 28, "BRIGHT", "KWOK", "KWOK", "98901234"},
    {"K09", 0, 0, 0, 1, 2, "9", "F", 550, 400, 450, 14, "NEW", "YUEN", "YUEN", "99012345"},
    {"K10", 1, 1, 1, 0, 0, "15", "G", 750, 600, 800, 20, "OLD", "MAK", "MAK", "90123456"},
};

class SearchWindowTest : public clienttest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The page size is reset before seeding and in TearDown, because tests lower it through the
    // server handlers.
    server().handlers().setListPageSize(defaultListPageSize);
    seedLookups();
    // Flats are seeded after the lookups, because seedFlat indexes the lookup oid vectors.
    // propertyOids[i] therefore belongs to flats[i].
    for (const Flat& flat : flats) propertyOids.push_back(seedFlat(flat));
    // The form is created only after seeding. The first-search test checks ten rows and filled
    // lists without calling search, so everything must already be stored.
    form = loggedInForm();
  }
  void TearDown() override {
    server().handlers().setListPageSize(defaultListPageSize);
    // The form is released before the base TearDown, so it goes while the fixture it was built
    // from still stands.
    form.reset();
    MainWindowTest::TearDown();
  }

  // Seeds one row of lookup type L per name, in the order given, and returns their oids in that
  // order.
  template <class L>
  std::vector<oid_t> seedLookup(std::initializer_list<const char*> names) {
    std::vector<oid_t> oids;
    for (const char* name : names) {
      L row;
      row.name = big5(name);
      oids.push_back(seed(row));
    }
    return oids;
  }

  void seedLookups() {
    categories = seedLookup<Category>({"住宅", "商舖"});
    types = seedLookup<Type>({"兩房", "三房"});
    directions = seedLookup<Direction>({"東", "西"});
    details = seedLookup<Detail>({"海景", "山景"});
    districts = seedLookup<District>({"太古", "北角"});
    const char* names[] = {"TAI KOO SHING", "D'ORO COURT", "KORNHILL"};
    for (int i = 0; i < 3; ++i) {
      Building b;
      b.name = names[i];
      // The first two buildings are in 太古 and KORNHILL is in 北角. So district list index 2 selects
      // the flats on building 2: K05, K06 and K09.
      b.district = dbReference<District>(districts[i == 2 ? 1 : 0]);
      buildings.push_back(seed(b));
    }
  }

  oid_t seedFlat(const Flat& f) {
    Property p;
    p.category = dbReference<Category>(categories[f.category]);
    p.type = dbReference<Type>(types[f.type]);
    p.direction = dbReference<Direction>(directions[f.direction]);
    p.detail = dbReference<Detail>(details[f.detail]);
    p.building = dbReference<Building>(buildings[f.building]);
    p.floor = f.floor;
    p.unit = f.unit;
    p.area = f.area;
    p.realArea = f.realArea;
    p.price = f.price;
    p.rent = f.rent;
    p.key = f.key;
    // ownerName is then overwritten with the text plus " OWNER", so the ownerName case's "HILL
    // OWN" matches only K02.
    p.ss = p.book = p.ownerName = p.remark = p.hint = f.text;
    p.ownerName = f.text + std::string(" OWNER");
    p.contact = f.contact;
    // Both the creator and the last updater are the admin, so the employee list starts with just
    // the catch-all entry and ADMIN.
    p.createEmployee = p.updateEmployee = dbReference<Employee>(server().adminOid());
    Contact c;
    c.name = f.contactName;
    c.tel = f.tel;
    // Stored with one contact record, whose name and tel are searched by the contact and tel
    // boxes.
    return seed(p, {c}, {});
  }

  // The keys the grid shows, in order.
  std::vector<std::string> shownKeys() const {
    std::vector<std::string> keys;
    // Reads the key column of every shown row, top to bottom.
    for (int r = 0; r < form->grid->rowCount(); ++r) keys.push_back(form->grid->item(r, 2)->text().toStdString());
    return keys;
  }
  std::set<std::string> shownKeySet() const {
    const auto keys = shownKeys();
    return {keys.begin(), keys.end()};
  }
  QString label(QLabel* l) const { return l->text(); }

  // A user's choice in a drop-down list.
  static void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  void search() { form->criteria->queryButton->click(); }

  void clickHeader(int column, Qt::MouseButton button = Qt::LeftButton) {
    QHeaderView& h = *form->grid->horizontalHeader();
    // Centre of a header section in header viewport coordinates, pressed with the given button.
    const QPoint at(h.sectionViewportPosition(column) + h.sectionSize(column) / 2, h.height() / 2);
    QTest::mouseClick(h.viewport(), button, {}, at);
  }
  void rightClickRow(int row) {
    // Right-clicks the centre of the building cell of a row, a data cell inside the row.
    const QRect cell = form->grid->visualRect(form->grid->model()->index(row, 4));
    QTest::mouseClick(form->grid->viewport(), Qt::RightButton, {}, cell.center());
  }

  std::vector<oid_t> categories, types, directions, details, districts, buildings, propertyOids;
  std::unique_ptr<TMainForm> form;
};

TEST_F(SearchWindowTest, TheFirstSearchListsEveryProperty) {
  EXPECT_EQ(shownKeys().size(), 10u);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 10"));
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-10"));
  EXPECT_EQ(label(form->selectRow), QStringLiteral("排位: 1"));
  EXPECT_EQ(form->criteria->category->count(), 3);
  EXPECT_EQ(form->criteria->category->itemText(1), QStringLiteral("住宅"));
  EXPECT_EQ(form->updateEmployee->count(), 2);  // 所有 and ADMIN
}

// One criteria test: `name` becomes the test name suffix, `set` fills one or more boxes, and
// `keys` is the exact set that must come back.
struct CriterionCase {
  const char* name;
  std::function<void(TMainForm&)> set;
  std::set<std::string> keys;
};

class EachCriterion : public SearchWindowTest, public testing::WithParamInterface<CriterionCase> {};

// The set is compared rather than the order, and the total label must equal its size.
TEST_P(EachCriterion, SelectsWhatItShould) {
  GetParam().set(*form);
  search();
  EXPECT_EQ(shownKeySet(), GetParam().keys);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: ") + QString::number(GetParam().keys.size()));
}

// Puts UTF-8 text into a Big5 box directly, without typing key by key.
void type(Big5LineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); }

// Substring and range cases traced through the flats: building "KOO" hits TAI KOO SHING, which is
// K01, K02, K07 and K10. Floor " 12 " matches K03 and K04 despite the spaces. Key "K1" matches
// only K10. Price from "1,000" keeps 1000, 1500 and 1200, so bounds are inclusive and accept
// separators. "D'ORO" and "O'NEIL" check that a quote in the text still matches.
INSTANTIATE_TEST_SUITE_P(
    Criteria, EachCriterion,
    testing::Values(
        CriterionCase{"category", [](TMainForm& f) { f.criteria->category->setCurrentIndex(2); },
                      {"K03", "K04", "K06", "K08", "K10"}},
        CriterionCase{"type", [](TMainForm& f) { f.criteria->type->setCurrentIndex(1); },
                      {"K01", "K03", "K05", "K08", "K09"}},
        CriterionCase{"direction", [](TMainForm& f) { f.criteria->direction->setCurrentIndex(2); },
                      {"K02", "K04", "K05", "K08", "K10"}},
        CriterionCase{"detail", [](TMainForm& f) { f.criteria->detail->setCurrentIndex(2); },
                      {"K02", "K03", "K06", "K08", "K09"}},
        CriterionCase{"district", [](TMainForm& f) { f.criteria->district->setCurrentIndex(2); }, {"K05", "K06", "K09"}},
        CriterionCase{"building", [](TMainForm& f) { type(f.criteria->building, "KOO"); }, {"K01", "K02", "K07", "K10"}},
        CriterionCase{"buildingWithQuote", [](TMainForm& f) { type(f.criteria->building, "D'ORO"); },
                      {"K03", "K04", "K08"}},
        CriterionCase{"floor", [](TMainForm& f) { type(f.criteria->floor, " 12 "); }, {"K03", "K04"}},
        CriterionCase{"unit", [](TMainForm& f) { type(f.criteria->unit, "A"); }, {"K01", "K03", "K05"}},
        CriterionCase{"ss", [](TMainForm& f) { type(f.criteria->ss, "SEA"); }, {"K01", "K03"}},
        CriterionCase{"key", [](TMainForm& f) { type(f.criteria->key, "K1"); }, {"K10"}},
        CriterionCase{"book", [](TMainForm& f) { type(f.criteria->book, "ROOF"); }, {"K05"}},
        CriterionCase{"ownerName", [](TMainForm& f) { type(f.criteria->ownerName, "HILL OWN"); }, {"K02"}},
        CriterionCase{"remark", [](TMainForm& f) { type(f.criteria->remark, "GARDEN"); }, {"K04"}},
        CriterionCase{"hint", [](TMainForm& f) { type(f.criteria->hint, "POOL"); }, {"K06"}},
        CriterionCase{"priceFrom", [](TMainForm& f) { type(f.criteria->priceFrom, "1,000"); }, {"K03", "K04", "K08"}},
        CriterionCase{"priceTo", [](TMainForm& f) { type(f.criteria->priceTo, "450"); }, {"K05", "K09"}},
        CriterionCase{"rentFrom", [](TMainForm& f) { type(f.criteria->rentFrom, "25"); }, {"K03", "K04", "K08"}},
        CriterionCase{"rentTo", [](TMainForm& f) { type(f.criteria->rentTo, "14"); }, {"K05", "K09"}},
        CriterionCase{"areaFrom", [](TMainForm& f) { type(f.criteria->areaFrom, "1,000"); }, {"K04", "K08"}},
        CriterionCase{"areaTo", [](TMainForm& f) { type(f.criteria->areaTo, "550"); }, {"K05", "K09"}},
        // 500 x 10000 / 600 = 8333; 650 x 10000 / 700 = 9286; 1000 x 10000 / 900 = 11111 ...
        CriterionCase{"averagePriceFrom", [](TMainForm& f) { type(f.criteria->averagePriceFrom, "11,000"); },
                      {"K03", "K04", "K06", "K08"}},
        CriterionCase{"averagePriceTo", [](TMainForm& f) { type(f.criteria->averagePriceTo, "8200"); },
                      {"K05", "K09"}},
        // 15 x 1000 / 600 = 25; 30 x 1000 / 1200 = 25; 12 x 1000 / 450 = 26.7; 28 x 1000 / 1000 = 28 ...
        CriterionCase{"averageRentFrom", [](TMainForm& f) { type(f.criteria->averageRentFrom, "27.5"); },
                      {"K03", "K06", "K08"}},
        CriterionCase{"averageRentTo", [](TMainForm& f) { type(f.criteria->averageRentTo, "25"); },
                      {"K01", "K04", "K07"}},
        CriterionCase{"contactOwnText", [](TMainForm& f) { type(f.criteria->contact, "CHEUNG"); }, {"K06"}},
        CriterionCase{"contactName", [](TMainForm& f) { type(f.criteria->contact, "YIP"); }, {"K06"}},
        CriterionCase{"contactWithQuote", [](TMainForm& f) { type(f.criteria->contact, "O'NEIL"); }, {"K05"}},
        CriterionCase{"tel", [](TMainForm& f) { type(f.criteria->tel, "9456"); }, {"K04"}},
        CriterionCase{"several", [](TMainForm& f) {
                        // Criteria combine, and all must hold. The 住宅 flats on floor 3 are K01 and
                        // K02, and only K01, priced 500, is at most 600.
                        f.criteria->category->setCurrentIndex(1);
                        type(f.criteria->floor, "3");
                        type(f.criteria->priceTo, "600");
                      }, {"K01"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With 實用 the bound compares realArea: at least 700 gives K03 (700), K04 (1000) and K08 (800). The
// area column then shows K03's 700 instead of its 900. Back on index 0, the gross area of at least
// 700 gives six flats.
TEST_F(SearchWindowTest, TheNetAreaSwitchComparesAndShowsTheNetArea) {
  type(form->criteria->areaFrom, "700");
  choose(form->criteria->areaType, 1);  // 實用 runs the search
  EXPECT_EQ(shownKeySet(), (std::set<std::string>{"K03", "K04", "K08"}));
  // propertyOids[2] is K03's oid; rowOf finds its row by that oid's text.
  const int k03 = form->resultGrid->rowOf(std::to_string(propertyOids[2]));
  ASSERT_GE(k03, 0);
  EXPECT_EQ(form->grid->item(k03, 9)->text(), QStringLiteral("700"));
  choose(form->criteria->areaType, 0);
  EXPECT_EQ(shownKeySet(), (std::set<std::string>{"K02", "K03", "K04", "K06", "K08", "K10"}));
}

// An empty result gives zero rows, the "1-0" range, position 1 and no paging in either direction.
TEST_F(SearchWindowTest, EmptyResult) {
  type(form->criteria->key, "NONE");
  search();
  EXPECT_EQ(form->grid->rowCount(), 0);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 0"));
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-0"));
  EXPECT_EQ(label(form->selectRow), QStringLiteral("排位: 1"));
  EXPECT_FALSE(form->nextAction->isEnabled());
  EXPECT_FALSE(form->previousAction->isEnabled());
}

// The session is pointed at a scripted peer with an empty script that stalls, so anything the form
// sent would show up in receivedAfterScript. "12a" is refused before any request, the error is
// shown once, and focus goes back to the rent box.
TEST_F(SearchWindowTest, ANumberBoxThatIsNoNumberIsRefusedAndNothingIsSent) {
  ScriptedPeer peer({}, ScriptedPeer::End::Stall);
  form->session.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  ASSERT_TRUE(form->session.connect());
  type(form->criteria->rentTo, "12a");
  form->show();
  search();
  EXPECT_EQ(modal().count(QStringLiteral("數值錯誤.")), 1);
  EXPECT_EQ(form->focusWidget(), form->criteria->rentTo);
  EXPECT_EQ(shownKeys().size(), 10u);  // the last reply stays
  // The peer has read all that was sent once the connection has ended.
  form->session.disconnect();
  ASSERT_TRUE(peer.waitUntilPlayedOut());
  EXPECT_EQ(peer.receivedAfterScript(), "");
}

// At four rows a page, the ten flats span 1-4, 5-8 and 9-10. Two previous steps return the first
// page's keys in the same order, so repeated requests order rows the same way.
TEST_F(SearchWindowTest, PagesAcrossThreePagesAndBack) {
  server().handlers().setListPageSize(4);
  search();
  const std::vector<std::string> first = shownKeys();
  EXPECT_EQ(first.size(), 4u);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-4"));
  EXPECT_FALSE(form->previousAction->isEnabled());
  trigger(form->nextAction);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 5-8"));
  EXPECT_EQ(label(form->selectRow), QStringLiteral("排位: 5"));
  trigger(form->nextAction);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 9-10"));
  EXPECT_EQ(shownKeys().size(), 2u);
  EXPECT_FALSE(form->nextAction->isEnabled());
  trigger(form->previousAction);
  trigger(form->previousAction);
  EXPECT_EQ(shownKeys(), first);
  EXPECT_FALSE(form->previousAction->isEnabled());
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 10"));
}

// The size drops from 4 to 3 after the first page. Because the next offset follows the rows
// actually shown, paging visits each of the ten keys exactly once. Sorting makes the check
// independent of the order of the results.
TEST_F(SearchWindowTest, AfterTheOperatorLowersThePageSizeNextSkipsNoRow) {
  server().handlers().setListPageSize(4);
  search();
  std::vector<std::string> seen = shownKeys();
  server().handlers().setListPageSize(3);
  while (form->nextAction->isEnabled()) {
    trigger(form->nextAction);
    for (const std::string& key : shownKeys()) seen.push_back(key);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"K01", "K02", "K03", "K04", "K05", "K06", "K07", "K08", "K09", "K10"}));
}

// Down on row 3 of page one loads 5-8 with the cursor on row 0. Up there goes back and lands on
// row 3, so 排位 reads offset + row + 1 = 4.
TEST_F(SearchWindowTest, UpOnTheFirstRowAndDownOnTheLastTurnThePage) {
  server().handlers().setListPageSize(4);
  search();
  form->grid->setFocus();
  form->grid->setCurrentCell(3, 1);
  QTest::keyClick(form->grid, Qt::Key_Down);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 5-8"));
  EXPECT_EQ(form->grid->currentRow(), 0);
  QTest::keyClick(form->grid, Qt::Key_Up);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-4"));
  EXPECT_EQ(form->grid->currentRow(), 3);
  EXPECT_EQ(label(form->selectRow), QStringLiteral("排位: 4"));
  // Up on row 1 of the first page, Down on the last row of the last page: nothing.
  form->grid->setCurrentCell(0, 1);
  QTest::keyClick(form->grid, Qt::Key_Up);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-4"));
  // PageDown then Right are two next-page steps, taking the form from 1-4 to 9-10.
  QTest::keyClick(form->grid, Qt::Key_PageDown);
  QTest::keyClick(form->grid, Qt::Key_Right);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 9-10"));
  form->grid->setCurrentCell(1, 1);
  // On row 1 of a two-row last page, Down has no page to load, so the cursor stays where it is.
  QTest::keyClick(form->grid, Qt::Key_Down);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 9-10"));
  EXPECT_EQ(form->grid->currentRow(), 1);
  QTest::keyClick(form->grid, Qt::Key_Left);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 5-8"));
}

// The first click on each sortable column selects its ascending index in sortBy, and the second
// selects the index after it, which is descending. The order of the rows is then checked against
// the values shown in the grid.
TEST_F(SearchWindowTest, HeaderClicksSortAndASecondClickReverses) {
  auto keysBy = [this](int column) {
    std::vector<QString> texts;
    for (int r = 0; r < form->grid->rowCount(); ++r) texts.push_back(form->grid->item(r, column)->text());
    return texts;
  };
  auto numbersIn = [&](int column) {
    std::vector<double> values;
    // Thousands separators are removed before converting, so that "1,000" compares as a number.
    for (const QString& t : keysBy(column)) values.push_back(QString(t).remove(u',').toDouble());
    return values;
  };
  struct Sortable { int column, ascending; };
  for (const Sortable s : {Sortable{2, 1}, Sortable{9, 3}, Sortable{10, 5}, Sortable{11, 7}, Sortable{12, 9}}) {
    clickHeader(s.column);
    EXPECT_EQ(form->criteria->sortBy->currentIndex(), s.ascending) << s.column;
    if (s.column == 2) {
      const auto keys = keysBy(2);
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    } else {
      const auto values = numbersIn(s.column);
      EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << s.column;
    }
    clickHeader(s.column);
    EXPECT_EQ(form->criteria->sortBy->currentIndex(), s.ascending + 1) << s.column;
    if (s.column != 2) {
      const auto values = numbersIn(s.column);
      EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend())) << s.column;
    }
  }
  // 單位 and the last three keep the order; the others go back to 樓盤.
  for (int column : {8, 13, 14, 15}) {
    clickHeader(column);
    EXPECT_EQ(form->criteria->sortBy->currentIndex(), 10) << column;
  }
  // The building column is not sortable, so it resets to index 0.
  clickHeader(4);
  EXPECT_EQ(form->criteria->sortBy->currentIndex(), 0);
  // 樓盤 sorts by building (in the order they were stored), floor and unit.
  EXPECT_EQ(keysBy(2).front(), QStringLiteral("K10"));
}

// K02 and K05 (propertyOids 1 and 4) are reassigned to a new employee, and loadLookupLists gives
// the list a third entry. Index 0 brings back all ten.
TEST_F(SearchWindowTest, TheEmployeeAndDateSearch) {
  const oid_t other = addEmployee("MAY", "PW", permLogin, big5("阿美"));
  stored().change<Property>(propertyOids[1], [&](Property& p) { p.updateEmployee = dbReference<Employee>(other); });
  stored().change<Property>(propertyOids[4], [&](Property& p) { p.updateEmployee = dbReference<Employee>(other); });
  form->loadLookupLists();
  ASSERT_EQ(form->updateEmployee->count(), 3);
  form->updateEmployee->setCurrentIndex(2);  // MAY sorts after ADMIN by id
  form->queryEmployeeButton->click();
  EXPECT_EQ(shownKeySet(), (std::set<std::string>{"K02", "K05"}));
  form->updateEmployee->setCurrentIndex(0);
  form->queryEmployeeButton->click();
  EXPECT_EQ(shownKeys().size(), 10u);
  // A range that ends yesterday holds none of today's changes.
  form->updateTo->setDate(QDate::currentDate().addDays(-1));
  // Changing only the date keeps the end of the range at the day's last second.
  EXPECT_EQ(form->updateTo->time(), QTime(23, 59, 59));
  form->queryEmployeeButton->click();
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 0"));
}

// The employee search ignores the typed unit and lists all ten. A header click from offset 4 runs
// the criteria search at that offset, past its three rows, so the total is 3 and the grid is
// empty. Previous then pages the employee search again, from offset 4 to 0.
TEST_F(SearchWindowTest, AHeaderClickRunsTheCriteriaSearchWhilePagingStillRepeatsTheEmployeeSearch) {
  server().handlers().setListPageSize(4);
  type(form->criteria->unit, "A");
  form->queryEmployeeButton->click();
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 10"));
  trigger(form->nextAction);
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 5-8"));
  // The criteria search (unit A: three flats) at the offset shown.
  clickHeader(2);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 3"));
  EXPECT_TRUE(shownKeys().empty());
  // 上頁 F5 pages the employee/date search again.
  trigger(form->previousAction);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 10"));
  EXPECT_EQ(label(form->displayRecord), QStringLiteral("顯示: 1-4"));

  // A header click from the first page of the employee/date search shows
  // the criteria search's first page.
  clickHeader(2);
  // This is the second click on the key header, so the three unit A flats come back in descending
  // key order, on a single page.
  EXPECT_EQ(shownKeys(), (std::vector<std::string>{"K05", "K03", "K01"}));  // key descending
  EXPECT_FALSE(form->nextAction->isEnabled());
}

// The selection is kept by oid across pages. One row from page one stays selected, a row on page
// two is added, and on page two only row 1 is marked.
TEST_F(SearchWindowTest, RightClicksSelectAcrossPagesAndPrintTheSelection) {
  server().handlers().setListPageSize(4);
  search();
  form->show();
  rightClickRow(0);
  rightClickRow(2);
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 2"));
  rightClickRow(2);  // again: unselected
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 1"));
  // Below the last row and on the header: nothing.
  QTest::mouseClick(form->grid->viewport(), Qt::RightButton, {}, QPoint(20, form->grid->viewport()->height() - 3));
  // A right press on a header section must neither select nor sort.
  clickHeader(4, Qt::RightButton);
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 1"));
  trigger(form->nextAction);
  rightClickRow(1);
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 2"));
  EXPECT_EQ(form->selGrid->rowCount(), 2);
  const QString firstKey = form->selGrid->item(0, 2)->text();
  const QString secondKey = form->selGrid->item(1, 2)->text();
  EXPECT_TRUE(form->resultGrid->isMarked(1));
  EXPECT_FALSE(form->resultGrid->isMarked(0));

  // Printed into a PDF file through the preview, read back as text.
  const QString pdf = QString::fromStdString((workingFolder() / "selection.pdf").string());
  // The preview's answer picks the PDF printer and presses print; the file dialog that follows is
  // given the target path.
  modal().answer("TPrintPreviewForm", [&](const ModalShown& shown) {
    auto& preview = static_cast<TPrintPreviewForm&>(shown.dialog);
    preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
    preview.printButton->click();
    return 2;
  });
  modal().answer("QFileDialog", [&](const ModalShown& shown) {
    qobject_cast<QFileDialog*>(&shown.dialog)->selectFile(pdf);
    return int(QDialog::Accepted);
  });
  trigger(form->printAction);
  const QString printed = pdfText(pdf);
  EXPECT_TRUE(printed.contains(firstKey)) << printed.toStdString();
  EXPECT_TRUE(printed.contains(secondKey));
  // Exactly two keys appear in the printed text, those of the two selected rows.
  EXPECT_EQ(printed.count(QRegularExpression("K\\d\\d")), 2) << printed.toStdString();
}

// propertyChanged rewrites both the result row and the matching selected row. propertyDeleted
// takes the oid from field 0 and drops that row from the selection.
TEST_F(SearchWindowTest, AChangedOrDeletedPropertyChangesItsSelectedRow) {
  search();
  rightClickRow(0);
  rightClickRow(1);
  PropertyRow changed = form->resultGrid->rowAt(0);
  changed[2] = "K99";
  form->propertyChanged(0, changed);
  EXPECT_EQ(form->grid->item(0, 2)->text(), QStringLiteral("K99"));
  EXPECT_EQ(form->selGrid->item(0, 2)->text(), QStringLiteral("K99"));
  form->propertyDeleted(form->resultGrid->rowAt(1)[0]);
  EXPECT_EQ(form->selGrid->rowCount(), 1);
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 1"));
}

// Answering no keeps the selection, but the boxes are still emptied and the search runs again
// while the lists keep their choice, giving the 住宅 flats K01, K02, K05, K07 and K09. Answering yes
// also clears the selection and its count.
TEST_F(SearchWindowTest, ClearAsksBeforeDroppingTheSelectionAndEmptiesTheBoxes) {
  search();
  rightClickRow(0);
  type(form->criteria->floor, "3");
  type(form->criteria->tel, "9");
  form->criteria->category->setCurrentIndex(1);
  modal().press("TYesNoForm", QStringLiteral("否 Esc (&N)"));
  form->criteria->clearButton->click();
  EXPECT_EQ(modal().count(QStringLiteral("清除所有選擇資料嗎?")), 1);
  EXPECT_EQ(form->selGrid->rowCount(), 1);
  EXPECT_TRUE(form->criteria->floor->text().isEmpty());
  EXPECT_TRUE(form->criteria->tel->text().isEmpty());
  EXPECT_EQ(form->criteria->category->currentIndex(), 1);  // lists keep their choice
  EXPECT_EQ(shownKeySet(), (std::set<std::string>{"K01", "K02", "K05", "K07", "K09"}));
  modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
  form->criteria->clearButton->click();
  EXPECT_EQ(form->selGrid->rowCount(), 0);
  EXPECT_EQ(label(form->selLabel), QStringLiteral("選擇數量: 0"));
}

// Enter in the unit box searches floor 20, unit B, which is only K06. Focus then returns to floor
// with its text selected, ready for the next entry.
TEST_F(SearchWindowTest, EnterInUnitSearchesAndGoesBackToFloor) {
  form->show();
  form->criteria->unit->setFocus();
  type(form->criteria->floor, "20");
  type(form->criteria->unit, "B");
  QTest::keyClick(form->criteria->unit, Qt::Key_Return);
  EXPECT_EQ(shownKeys(), (std::vector<std::string>{"K06"}));
  EXPECT_EQ(form->focusWidget(), form->criteria->floor);
  EXPECT_EQ(form->criteria->floor->selectedText(), QStringLiteral("20"));
}

// The peer counts the requests it answers. Setting sortBy and areaType from code must add none
// beyond those of loadLookupLists, and the category list is left with one entry.
TEST_F(SearchWindowTest, FillingTheListsByCodeSendsNoSearch) {
  // Every request the lists make is answered by a peer that counts them.
  std::vector<std::string> replies(6, ScriptedPeer::framed(std::string(1, '\0')));
  ScriptedPeer peer(replies, ScriptedPeer::End::Stall);
  form->session.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  ASSERT_TRUE(form->session.connect());
  form->loadLookupLists();
  form->criteria->sortBy->setCurrentIndex(4);
  form->criteria->areaType->setCurrentIndex(1);
  EXPECT_EQ(peer.requestsSeen(), 6);
  EXPECT_EQ(form->criteria->category->count(), 1);
}

TEST_F(SearchWindowTest, ALostConnectionLeavesAnEmptyGridAndPagingOff) {
  server().handlers().setListPageSize(4);
  search();
  trigger(form->nextAction);
  // The next-page request gets a truncated reply from a peer that then closes. The form must show
  // an empty grid, turn paging off, report the lost connection once and drop the session.
  ScriptedPeer peer({ScriptedPeer::cutShort(ScriptedPeer::int32(10) + "123", 6)}, ScriptedPeer::End::Close);
  form->session.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  ASSERT_TRUE(form->session.connect());
  trigger(form->nextAction);
  EXPECT_EQ(form->grid->rowCount(), 0);
  EXPECT_EQ(label(form->totalRecord), QStringLiteral("總數: 0"));
  EXPECT_FALSE(form->nextAction->isEnabled());
  EXPECT_FALSE(form->previousAction->isEnabled());
  EXPECT_EQ(modal().count(QStringLiteral("斷線了, 請從新連線.")), 1);
  EXPECT_FALSE(form->session.connected());
}

// The answer selects D'ORO COURT in the building list. The form copies the name into the box and
// searches, giving the flats on building 1: K03, K04 and K08.
TEST_F(SearchWindowTest, F7PicksABuildingFromTheKeptListAndSearches) {
  modal().answer("TBuildingListForm", [](const ModalShown& shown) {
    auto& buildings = static_cast<TBuildingListForm&>(shown.dialog);
    for (int r = 0; r < buildings.grid->rowCount(); ++r)
      if (buildings.grid->item(r, TBuildingListForm::nameColumn)->text() == QStringLiteral("D'ORO COURT"))
        buildings.grid->selectRow(r);
    return ModalResult::ok;
  });
  trigger(form->searchBuildingAction);
  EXPECT_EQ(form->criteria->building->text(), QStringLiteral("D'ORO COURT"));
  EXPECT_EQ(shownKeySet(), (std::set<std::string>{"K03", "K04", "K08"}));
  // Closed without a choice: the box and the result stay.
  modal().result("TBuildingListForm", 2);
  form->criteria->searchBuildingButton->click();
  EXPECT_EQ(form->criteria->building->text(), QStringLiteral("D'ORO COURT"));
  EXPECT_EQ(shownKeys().size(), 3u);
  // Both scripted answers for the building dialog were used, so the dialog opened once for the
  // action and once for the button.
  EXPECT_TRUE(modal().allAnswered());
}

// A full-size window with two selected rows and the cursor on the first row, kept as a screenshot
// for inspection.
TEST_F(SearchWindowTest, AScreenOfResultsWithSelectedRows) {
  form->show();
  form->resize(1024, 740);
  search();
  rightClickRow(2);
  rightClickRow(5);
  form->grid->setCurrentCell(0, 1);
  keepScreenshot(*form, QStringLiteral("main-window-search"));
}

}  // namespace
