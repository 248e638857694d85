#pragma once
// The list window of one lookup table: every row of the table, added,
// changed and deleted through the edit dialog. The opener creates it, calls
// loadList and shows it modally.
#include <QDialog>

#include "client/tables/lookup_tables.h"

class ClientSession;
class QAction;
class QTableWidget;
class QWidget;

class TLookupListForm : public QDialog {
  Q_OBJECT

 public:
  TLookupListForm(LookupTable table, ClientSession& session, QWidget* owner);

  LookupTable table() const { return table_; }

  QWidget* actionPanel;
  QTableWidget* grid;
  QAction* insertAction;
  QAction* updateAction;
  QAction* deleteAction;
  QAction* helpAction;
  QAction* closeAction;
  // The session's link, lent by the opener.
  ClientSession* session;

  // Reads the whole table again; a reply that does not arrive leaves the
  // grid empty.
  void loadList();

  void insertActionExecute();
  void updateActionExecute();
  void deleteActionExecute();
  void helpActionExecute();
  void closeActionExecute();
  void gridDblClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  LookupTable table_;
};
