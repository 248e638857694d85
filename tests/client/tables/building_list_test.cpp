// The building list and its edit dialog against the real server: filters,
// sort toggles, paging, the picker, and adding, changing and deleting.
#include "client/tables/ui/building_list_form.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "client/print/read_back.h"
#include "client/print/ui/print_preview_form.h"
#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/table_checks.h"
#include "client/tables/typing.h"
#include "client/tables/ui/building_form.h"
#include "client/ui/list_window.h"
#include "client/ui/paging_bar.h"
#include "platform/big5.h"
#include "server/handlers/session/handler_context.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"

namespace {

// Button captions that the modal answerers use to find and press buttons in the dialogs.
const QString yes = QStringLiteral("是 F4 (&Y)");
const QString save = QStringLiteral("儲存 F4");
const QString cancel = QStringLiteral("取消 Esc");

class BuildingList : public clienttest::ClientWindowTest {
 protected:
  // Some tests shrink the server's page size, so it is set back before the next test runs.
  void TearDown() override {
    server().handlers().setListPageSize(defaultListPageSize);
    clienttest::ClientWindowTest::TearDown();
  }

  oid_t seedDistrict(const char* name) {
    District district;
    district.name = big5(name);
    return seed(district);
  }
  oid_t seedBuilding(oid_t district, const std::string& name, const std::string& address = "", int16_t year = 0) {
    Building building;
    building.name = name;
    building.address = address;
    building.year = year;
    building.district = dbReference<District>(district);
    return seed(building);
  }

  // setCurrentIndex alone does not emit activated, since Qt sends that signal only for user
  // choices, so it is emitted here to make the list reload as a real choice would.
  static void chooseDistrict(TBuildingListForm& list, int item) {
    list.district->setCurrentIndex(item);
    emit list.district->activated(item);
  }
};

TEST_F(BuildingList, AddsChangesAndDeletesBuildingsOfTheChosenDistrict) {
  const oid_t north = seedDistrict("北區");
  const oid_t south = seedDistrict("南區");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  // The list's combo holds 所有 plus the two seeded districts.
  ASSERT_EQ(list.district->count(), 3);
  EXPECT_EQ(list.district->itemText(0), QStringLiteral("所有"));
  EXPECT_EQ(list.pagingBar->totalRecord->text(), QStringLiteral("總數: 0"));
  // With no rows, the range shows as 1-0 and all four paging buttons stay disabled.
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-0"));
  const PagingBar& bar = *list.pagingBar;
  for (QPushButton* button : {bar.firstButton, bar.previousButton, bar.nextButton, bar.lastButton})
    EXPECT_FALSE(button->isEnabled());

  // With 南區 chosen in the filter, a new building's dialog starts on it.
  chooseDistrict(list, 2);
  int offered = -1;
  bool idEnabled = true;
  saveWith<TBuildingForm>(modal(), "TBuildingForm", [&](TBuildingForm& form) {
    offered = form.district->currentIndex();
    idEnabled = form.id->isEnabled();
    typeText(form.name, QStringLiteral("o'hara 50%"));
    typeText(form.address, QStringLiteral("海旁道 1 號"));
    form.year->setText("1998");
  });
  trigger(list.insertAction);
  // The dialog's combo has no 所有 entry, so 南區 is index 1 there against index 2 in the filter.
  EXPECT_EQ(offered, 1);
  // The server gives new buildings their id, so the id edit is off when adding.
  EXPECT_FALSE(idEnabled);
  ASSERT_EQ(list.grid->rowCount(), 1);
  EXPECT_EQ(cellText(*list.grid, 0, 1), QStringLiteral("南區"));
  // The server numbers the first building 101.
  EXPECT_EQ(cellText(*list.grid, 0, 2), "101");
  // The typed name is folded to upper case, and its quote and % are kept as typed.
  EXPECT_EQ(cellText(*list.grid, 0, 3), QStringLiteral("O'HARA 50%"));
  EXPECT_EQ(cellText(*list.grid, 0, 6), "1998");
  const oid_t added = rowOid(*list.grid, 0);
  EXPECT_EQ(stored().get<Building>(added).district.getOid(), south);

  // The same name again is refused and the dialog offered again.
  saveWith<TBuildingForm>(modal(), "TBuildingForm", [](TBuildingForm& form) { form.name->setText(QStringLiteral("O'HARA 50%")); });
  // Answers are used in turn: the first showing saves the duplicate, and the second, offered after
  // the refusal, is cancelled.
  modal().press("TBuildingForm", cancel);
  trigger(list.insertAction);
  EXPECT_EQ(modal().count(QStringLiteral("名稱已存在.")), 1);
  EXPECT_EQ(stored().count<Building>(), 1);

  // A change: the dialog shows the stored district; the row is rewritten.
  int shownDistrict = -1;
  saveWith<TBuildingForm>(modal(), "TBuildingForm", [&](TBuildingForm& form) {
    shownDistrict = form.district->currentIndex();
    form.district->setCurrentIndex(0);
    form.developer->setText(QStringLiteral("新發展"));
    // The surrounding spaces are trimmed, so the year is stored as 2001.
    form.year->setText(" 2001 ");
  });
  trigger(list.updateAction);
  EXPECT_EQ(shownDistrict, 1);
  EXPECT_EQ(cellText(*list.grid, 0, 1), QStringLiteral("北區"));
  EXPECT_EQ(cellText(*list.grid, 0, 5), QStringLiteral("新發展"));
  EXPECT_EQ(cellText(*list.grid, 0, 6), "2001");
  const Building changed = stored().get<Building>(added);
  EXPECT_EQ(changed.district.getOid(), north);
  EXPECT_EQ(changed.year, 2001);
  EXPECT_EQ(changed.name, "O'HARA 50%");

  // Delete: refused while a property is in the building, done when none is.
  Property flat;
  flat.building = dbReference<Building>(added);
  const oid_t flatOid = stored().add(flat);
  modal().press("TYesNoForm", yes);
  trigger(list.deleteAction);
  // The yes/no question is the second box from last, and the refusal is shown after it; both name
  // the building by its id 101.
  EXPECT_EQ(modal().shown[modal().shown.size() - 2].text, QStringLiteral("刪除資料 '101' 嗎?"));
  EXPECT_EQ(modal().count(QStringLiteral("無法刪除 '101'")), 1);
  // Once no property points at the building, the same delete goes through.
  stored().change<Property>(flatOid, [](Property& p) { p.building = dbReference<Building>(); });
  modal().press("TYesNoForm", yes);
  trigger(list.deleteAction);
  EXPECT_EQ(stored().count<Building>(), 0);
  EXPECT_EQ(list.grid->rowCount(), 0);
}

TEST_F(BuildingList, TheDialogChecksTheYearAndTheDistrictBeforeAnythingIsSent) {
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();  // no district exists
  modal().answer("TBuildingForm", [](const ModalShown& shown) {
    auto& form = static_cast<TBuildingForm&>(shown.dialog);
    form.name->setText(QStringLiteral("海景"));
    // Each of these four years is refused with a message, and the dialog stays open; the count of
    // 4 below comes from this loop.
    for (const char* year : {"19x8", "40000", "-1", ""}) {
      form.year->setText(year);
      pressButton(shown, save);
      EXPECT_TRUE(form.isVisible()) << year;
    }
    form.year->setText("1998");
    pressButton(shown, save);
    // With a valid year, the missing district is the only reason left, because no district was
    // seeded.
    EXPECT_TRUE(form.isVisible()) << "no district chosen";
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  EXPECT_EQ(modal().count(QStringLiteral("落成年份必須是 0 至 32767 的整數.")), 4);
  EXPECT_EQ(modal().count(QStringLiteral("請選擇地區.")), 1);
  EXPECT_EQ(stored().count<Building>(), 0);
}

TEST_F(BuildingList, AChangeMadeMeanwhileElsewhereIsRefusedWithoutASecondTry) {
  const oid_t district = seedDistrict("北區");
  const oid_t tower = seedBuilding(district, "TOWER");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  // A second session changes the building while the dialog is open, so the version the dialog read
  // is out of date when save is pressed.
  std::unique_ptr<ClientSession> other = openSession(testserver::adminId, testserver::adminPassword);
  ASSERT_TRUE(other);
  int dialogs = 0;
  modal().answer("TBuildingForm", [&](const ModalShown& shown) {
    ++dialogs;
    Building meanwhile = stored().get<Building>(tower);
    meanwhile.remark = "THEIRS";
    EXPECT_TRUE(other->update(tower, meanwhile).isDone());
    static_cast<TBuildingForm&>(shown.dialog).remark->setText("MINE");
    return pressButton(shown, save);
  });
  trigger(list.updateAction);
  // A version conflict is not followed by a second showing of the dialog.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(modal().count(QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.")), 1);
  // The other session's remark stays, and MINE is never stored.
  EXPECT_EQ(stored().get<Building>(tower).remark, "THEIRS");
}

TEST_F(BuildingList, PagesTwentyFiveBuildingsTenAtATime) {
  const oid_t district = seedDistrict("北區");
  for (int i = 1; i <= 25; ++i) {
    // Eight bytes are enough for names such as "B25" and the terminating zero.
    char name[8];
    std::snprintf(name, sizeof name, "B%02d", i);
    seedBuilding(district, name);
  }
  // Ten rows per page; TearDown restores the default.
  server().handlers().setListPageSize(10);
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  EXPECT_EQ(list.pagingBar->totalRecord->text(), QStringLiteral("總數: 25"));
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-10"));
  EXPECT_FALSE(list.previousAction->isEnabled());
  EXPECT_FALSE(list.pagingBar->firstButton->isEnabled());

  trigger(list.nextAction);
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 11-20"));
  EXPECT_EQ(cellText(*list.grid, 0, 3), "B11");
  trigger(list.nextAction);
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 21-25"));
  EXPECT_FALSE(list.nextAction->isEnabled());
  EXPECT_FALSE(list.pagingBar->lastButton->isEnabled());
  EXPECT_TRUE(list.previousAction->isEnabled());

  click(list.pagingBar->firstButton);
  EXPECT_EQ(list.paging.offset(), 0);
  click(list.pagingBar->lastButton);
  // 25 rows in pages of 10 start at offsets 0, 10 and 20, so the last button goes to 20, leaving a
  // 5-row page.
  EXPECT_EQ(list.paging.offset(), 20) << "straight to the last page";
  EXPECT_EQ(list.grid->rowCount(), 5);
  trigger(list.previousAction);
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 11-20"));

  // A header press sorts from the first row; a second press reverses.
  emit list.grid->horizontalHeader()->sectionPressed(3);
  // After one press the column is kept as -3 and B25 comes first, so the negative sign goes with
  // the descending order; a second press puts B01 first.
  EXPECT_EQ(list.paging.sortColumn(), -3);
  EXPECT_EQ(cellText(*list.grid, 0, 3), "B25");
  EXPECT_EQ(list.pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-10"));
  emit list.grid->horizontalHeader()->sectionPressed(3);
  EXPECT_EQ(cellText(*list.grid, 0, 3), "B01");

  // New districts put the list back on the first row.
  trigger(list.nextAction);
  // Loading the districts again sends the list back to offset 0 even after it was moved to the
  // second page.
  list.loadDistricts();
  EXPECT_EQ(list.paging.offset(), 0);
  keepScreenshot(list, QStringLiteral("building_list"));
}

TEST_F(BuildingList, FiltersByDistrictNameIdAndAddress) {
  const oid_t north = seedDistrict("北區");
  const oid_t south = seedDistrict("南區");
  seedBuilding(north, "ABC TOWER", "KING ROAD");
  seedBuilding(north, "O'HARA 50%", "QUEEN ROAD");
  seedBuilding(south, "XABCX", "KING ROAD");
  seedBuilding(south, "PLAIN", "KING ROAD");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  // With 所有 chosen, the list shows all four buildings from both districts.
  EXPECT_EQ(list.grid->rowCount(), 4);

  // Item 1 is 北區, so only its two buildings remain.
  chooseDistrict(list, 1);
  EXPECT_EQ(gridColumn(*list.grid, 3), (QStringList{"ABC TOWER", "O'HARA 50%"}));
  chooseDistrict(list, 0);

  // Enter in the name edit runs the search, then empties the edit.
  list.show();
  list.name->setFocus();
  // The lower-case text typed here still finds the upper-case names.
  typeText(list.name, "abc");
  pressKey(list, Qt::Key_Return);
  EXPECT_EQ(gridColumn(*list.grid, 3), (QStringList{"ABC TOWER", "XABCX"}));
  EXPECT_TRUE(list.name->text().isEmpty());
  click(list.queryButton);
  EXPECT_EQ(list.grid->rowCount(), 4) << "the emptied name no longer filters";

  // A quote is a quote.
  list.name->setText("O'HARA");
  click(list.queryButton);
  EXPECT_EQ(gridColumn(*list.grid, 3), QStringList{"O'HARA 50%"});

  // Wildcards go in as typed, as in the property and deal searches.
  list.name->setText("A_C");
  click(list.queryButton);
  EXPECT_EQ(gridColumn(*list.grid, 3), (QStringList{"ABC TOWER", "XABCX"}));
  // "%" matches any run of characters, so HARA%0 finds only "O'HARA 50%".
  list.name->setText("HARA%0");
  click(list.queryButton);
  EXPECT_EQ(gridColumn(*list.grid, 3), QStringList{"O'HARA 50%"});
  // No box was raised by the quote or the wildcards.
  EXPECT_TRUE(modal().shown.empty());
  list.name->clear();

  // An id with an address filters by the id only.
  list.id->setText("10");
  list.address->setText("QUEEN");
  click(list.queryButton);
  EXPECT_EQ(list.grid->rowCount(), 4) << "every id holds 10";
  list.id->clear();
  click(list.queryButton);
  EXPECT_EQ(gridColumn(*list.grid, 3), QStringList{"O'HARA 50%"});
}

TEST_F(BuildingList, APickerReturnsTheChosenRowAndOffersNoChanges) {
  const oid_t north = seedDistrict("北區");
  seedBuilding(north, "ALPHA");
  const oid_t beta = seedBuilding(north, "BETA");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();

  // pick runs the list modally, so the answerer drives the list itself while it is shown.
  modal().answer("TBuildingListForm", [&](const ModalShown&) {
    EXPECT_FALSE(list.actionPanel->isVisible());
    // In a picker, the editing keys and the delete action must raise no dialog; the size check
    // below confirms this.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3}) pressKey(list, key);
    list.deleteAction->trigger();
    list.grid->setFocus();
    list.grid->selectRow(1);
    // Return on row 1 picks BETA and closes the picker with OK.
    pressKey(list, Qt::Key_Return);
    return list.result();
  });
  ASSERT_TRUE(list.pick());
  EXPECT_EQ(modal().shown.size(), 1u) << "F2, F3 and delete open nothing in a picker";
  EXPECT_EQ(list.selectedOid(), beta);
  EXPECT_EQ(list.selectedCell(TBuildingListForm::nameColumn), "BETA");
  EXPECT_EQ(list.selectedCell(TBuildingListForm::districtColumn), QStringLiteral("北區"));

  // Closed without a choice, and a double click with no data row.
  modal().result("TBuildingListForm", ModalResult::cancel);
  EXPECT_FALSE(list.pick());
  list.grid->clearSelection();
  list.grid->setCurrentItem(nullptr);
  // A double click with no current row must not accept the picker.
  list.gridDblClick();
  EXPECT_NE(list.result(), ModalResult::ok);
}

// A save that meets a lost link is refused as not done, not as a name that
// exists, and the dialog comes back with the texts as typed.
TEST_F(BuildingList, ALostLinkIsToldOnceAndTheDialogOfferedAgainAsTyped) {
  seedDistrict("北區");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  // Two answers are queued: the first saves, and the second catches the dialog offered again after
  // the refusal.
  server().stopServing();  // the link is gone and cannot be made again
  modal().answer("TBuildingForm", [&](const ModalShown& shown) {
    static_cast<TBuildingForm&>(shown.dialog).name->setText("TOWER");
    return pressButton(shown, save);
  });
  QString offeredAgain;
  modal().answer("TBuildingForm", [&](const ModalShown& shown) {
    offeredAgain = static_cast<TBuildingForm&>(shown.dialog).name->text();
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  EXPECT_EQ(offeredAgain, "TOWER");
  // The lost link is reported only as a row not added, and never as a duplicate name.
  EXPECT_EQ(modal().count(QStringLiteral("無法加入.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("名稱已存在.")), 0);
  EXPECT_EQ(stored().count<Building>(), 0);
}

TEST_F(BuildingList, AListThatCannotBeReadShowsNothing) {
  seedBuilding(seedDistrict("北區"), "ALPHA");
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  ASSERT_EQ(list.grid->rowCount(), 1);
  server().stopServing();  // the link is gone and cannot be made again
  click(list.queryButton);
  // The old rows are cleared, not left on show, when the list cannot be read.
  EXPECT_EQ(list.grid->rowCount(), 0);
  EXPECT_EQ(list.pagingBar->totalRecord->text(), QStringLiteral("總數: 0"));
  EXPECT_FALSE(list.nextAction->isEnabled());
}

// The preview opens maximised, as the calculator's does.
TEST_F(BuildingList, PrintsTheListIntoAPdfFileAlsoFromAPicker) {
  const oid_t north = seedDistrict("北區");
  seedBuilding(north, big5("海景花園"), big5("海旁道一號"), 1998);
  seedBuilding(north, "O'HARA 50%", "KING ROAD", 2001);
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  // The PDF goes into the test's working folder so it can be read back afterwards.
  const QString pdf = QString::fromStdString((workingFolder() / "buildings.pdf").string());
  bool landscape = false;
  bool maximised = false;
  modal().answer("TPrintPreviewForm", [&](const ModalShown& shown) {
    auto& preview = static_cast<TPrintPreviewForm&>(shown.dialog);
    landscape = preview.paper().orientation == QPageLayout::Landscape;
    maximised = preview.windowState() & Qt::WindowMaximized;
    keepScreenshot(preview, QStringLiteral("building_list_preview"));
    // The print button opens a file dialog; this answer is set from inside the preview's answer so
    // it is ready when that dialog appears.
    modal().answer("QFileDialog", [&](const ModalShown& files) {
      qobject_cast<QFileDialog*>(&files.dialog)->selectFile(pdf);
      return int(QDialog::Accepted);
    });
    // The PDF printer is chosen so that printing writes the file named above.
    preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
    preview.printButton->click();
    return 2;
  });
  list.actionPanel->hide();  // F11 prints in a picker too
  list.show();
  pressKey(list, Qt::Key_F11);
  EXPECT_TRUE(landscape);
  EXPECT_TRUE(maximised);
  // The PDF's text is read back to check the headers and the Big5 texts that were printed.
  const QString text = pdfText(pdf);
  for (const QString& expected : {QStringLiteral("地區"), QStringLiteral("發展商"), QStringLiteral("海景花園"),
                                  QStringLiteral("海旁道一號"), QStringLiteral("O'HARA 50%"), QStringLiteral("1998")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(BuildingList, TheEditorAsShown) {
  const oid_t north = seedDistrict("北區");
  seedDistrict("南區");
  seedBuilding(north, big5("海景花園"), big5("海旁道一號"), 1998);
  TBuildingListForm list(session(), nullptr);
  list.loadDistricts();
  modal().answer("TBuildingForm", [](const ModalShown& shown) {
    // The change dialog is captured showing the stored building and then cancelled.
    keepScreenshot(shown.dialog, QStringLiteral("building_form"));
    return pressButton(shown, cancel);
  });
  trigger(list.updateAction);
}

}  // namespace
