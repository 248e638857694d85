#pragma once
// 員工資料列表: every employee, added, changed and deleted here. With its
// action panel hidden it is a picker: a double click closes it with OK and
// the opener reads the chosen row (pickedEmployee).
#include <QDialog>

#include <optional>

#include "shared/ui/modal_results.h"

class ClientSession;
class QAction;
class QPushButton;
class QTableWidget;
class QWidget;

struct PickedEmployee {
  int oid = 0;
  QString name;
};

class TEmployeeListForm : public QDialog {
  Q_OBJECT

 public:
  TEmployeeListForm(QWidget* owner, ClientSession& session);

  QTableWidget* grid;
  QWidget* actionPanel;
  QAction* insertAction;
  QAction* updateAction;
  QAction* deleteAction;
  QAction* helpAction;
  QAction* closeAction;
  QPushButton* insertButton;
  QPushButton* updateButton;
  QPushButton* deleteButton;
  QPushButton* helpButton;
  QPushButton* closeButton;

  void loadList();
  void insertActionExecute();
  void updateActionExecute();
  void deleteActionExecute();
  void helpActionExecute();
  void gridDblClick();
  // The selected row's oid (column 0) and name (column 2), for the picker's opener.
  std::optional<PickedEmployee> pickedEmployee() const;

 public slots:
  void reject() override { done(ModalResult::cancel); }

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter in the picker's grid chooses the row, as a double click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool picking() const;
  ClientSession& session_;
};

// Opens the list for editing modally over `owner` (the settings hub's
// 員工管理) and frees it when it closes.
void runEmployeeList(QWidget* owner, ClientSession& session);
