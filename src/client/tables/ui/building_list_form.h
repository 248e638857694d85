#pragma once
// The building list: the Building table a page at a time, filtered by
// district, name, id or address and sorted by any column. The main window
// keeps one for the session. With its action panel shown it adds, changes
// and deletes buildings; with the panel hidden it is a picker, and choosing
// a data row (double click or Enter) closes it with OK.
//
//   if (buildingList.pick()) {                 // hides the panel, shows it
//     const int32_t oid = buildingList.selectedOid();
//     const QString name = buildingList.selectedCell(TBuildingListForm::nameColumn);
//   }
#include <QDialog>

#include <cstdint>
#include <vector>

#include "client/lists/list_paging.h"

class Big5LineEdit;
class ClientSession;
class PagingBar;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TBuildingListForm : public QDialog {
  Q_OBJECT

 public:
  // Grid columns a picker reads.
  static constexpr int oidColumn = 0;
  static constexpr int districtColumn = 1;
  static constexpr int idColumn = 2;
  static constexpr int nameColumn = 3;

  TBuildingListForm(ClientSession& session, QWidget* owner);

  QWidget* actionPanel;
  QComboBox* district;
  Big5LineEdit* id;
  Big5LineEdit* name;
  Big5LineEdit* address;
  QPushButton* queryButton;
  // The paging bar, which turns the pages and holds their controls.
  PagingBar* pagingBar;
  QTableWidget* grid;
  QAction* insertAction;
  QAction* updateAction;
  QAction* deleteAction;
  QAction* printAction;
  QAction* helpAction;
  QAction* closeAction;
  QAction* previousAction;
  QAction* nextAction;
  // The districts of the filter's items 1 to n (item 0 is "所有").
  std::vector<int32_t> districtRefs;
  // Offset, paging step and sort key of the list.
  ListPaging paging{nameColumn};
  // The session's link, lent by the main window.
  ClientSession* session;

  // Reloads the district filter, selects "所有" and queries from the first row.
  void loadDistricts();
  // Queries the page at the current offset with the current filters and sort.
  void queryBuildings();

  // Picker mode: hides the action panel and shows the window; true when the
  // user chose a data row, which the selected* calls then read.
  bool pick();
  int32_t selectedOid() const;
  QString selectedCell(int column) const;

  void insertActionExecute();
  void updateActionExecute();
  void deleteActionExecute();
  void printActionExecute();
  void helpActionExecute();
  void closeActionExecute();
  void previousActionExecute();
  void nextActionExecute();
  void queryButtonClick();
  void gridDblClick();

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildFilterBar(QWidget* bar);
  void buildPagingBar();
  // Enter in a filter edit: query from the first row, then empty that edit.
  void queryAndEmpty(Big5LineEdit* edit);
  void sortByHeader(int column);
  // The district filter's names without "所有", for the edit dialog.
  QStringList districtNames() const;
  bool editing() const;
};
