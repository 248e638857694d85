#pragma once
// 信息列表: the messages of the logged-in employee, a page at a time, and the
// employees logged in now. The main window's timer calls timerRefresh while
// it is open and the server counts new messages.
#include <QDialog>

#include <string>

#include "client/messages/message_paging.h"
#include "shared/ui/modal_results.h"

class ClientSession;
class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class Big5LineEdit;
class QPushButton;
class QTableWidget;
class TEmpMsgForm;

class TEmpMsgListForm : public QDialog {
  Q_OBJECT

 public:
  TEmpMsgListForm(QWidget* owner, ClientSession& session);

  QAction* insertAction;
  QAction* deleteAction;
  QAction* printAction;
  QAction* closeAction;
  QAction* updateAction;
  QAction* helpAction;
  QWidget* actionPanel;
  QPushButton* insertButton;
  QPushButton* deleteButton;
  QPushButton* printButton;
  QPushButton* closeButton;
  QPushButton* updateButton;  // hidden; F3 still views
  QDateTimeEdit* fromDate;
  QDateTimeEdit* toDate;
  Big5LineEdit* message;
  QCheckBox* ownMsg;
  QPushButton* searchButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QLabel* totalRecord;
  QLabel* displayRecord;
  QTableWidget* grid;
  QTableWidget* online;

  // Lists the current page with the search in force; every listing also
  // tells the server that the messages up to now have been seen.
  void queryMessages();
  // The timer's reload: the range's end moves up to now first, so a message
  // that arrived after the end (past midnight) is shown, not only marked seen.
  void timerRefresh();
  const MessagePaging& paging() const { return paging_; }

  void searchButtonClick();
  void ownMsgClick();
  void messageEnter();
  void previousButtonClick();
  void nextButtonClick();
  void insertActionExecute();
  void onlineDblClick(int row);
  void updateActionExecute();
  void deleteActionExecute();
  void printActionExecute();
  void helpActionExecute();

 public slots:
  void reject() override { done(ModalResult::cancel); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildActionPanel();
  QWidget* buildSearchPanel();
  // Applies the search box's text; a new text starts at the first page.
  void applySearchText();
  // Sends the dialog's message until the server takes it or the user gives
  // up; a taken message becomes the grid's top row.
  void sendFrom(TEmpMsgForm& form);

  ClientSession& session_;
  MessagePaging paging_;
  std::string searchCondition_;  // Big5, as sent
};
