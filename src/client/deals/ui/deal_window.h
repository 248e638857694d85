#pragma once
// What the sale-deal window and the rent window share: the deal's place
// (district, building, floor, unit), its creator, date, amount, parties,
// remark and mandate, its events (shown, never changed here), the "樓盤"
// button that shows the deal's property read-only, and the bottom panel.
//
// Every data control starts read-only and silver; an opener that allows
// changes makes it editable and white (makeEditable). The window never sends
// the deal: it closes with 1 (save), 2 (close), 6 (previous) or 7 (next) and
// its opener acts.
#include <QDialog>

#include <initializer_list>
#include <vector>

#include "client/deals/ui/deal_viewers.h"
#include "db/reference.h"
#include "shared/records/records.h"
#include "shared/wire/sub_record_wire.h"

class Big5LineEdit;
class Big5Memo;
class ClientSession;
class QAction;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

class DealWindow : public QDialog {
  Q_OBJECT

 public:
  // The event grid's hidden column with the event's stamp in seconds.
  static constexpr int eventStampColumn = 4;

  ClientSession* session;
  dbReference<Property> propertyRef;
  dbReference<Employee> createEmployeeRef;
  // The property and event views; the opener sets them.
  DealViewers viewers;

  Big5LineEdit* district;
  Big5LineEdit* building;
  Big5LineEdit* floor;
  Big5LineEdit* unit;
  Big5LineEdit* createEmployee;
  QDateTimeEdit* transDate;
  Big5LineEdit* price;
  Big5LineEdit* agent;
  Big5LineEdit* sell;
  Big5LineEdit* buy;
  Big5Memo* remark;
  QWidget* bookPanel;
  Big5Memo* book;
  QTableWidget* eventGrid;

  QAction* helpAction;
  QAction* prevAction;
  QAction* nextAction;
  QAction* saveAction;
  QAction* cancelAction;
  QPushButton* helpButton;
  QPushButton* propertyButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QLabel* description;
  QPushButton* saveButton;
  QPushButton* cancelButton;

  // An edit or memo becomes editable, a date picker enabled; both white.
  static void makeEditable(QWidget* control);

  // The events part of a get reply into eventGrid.
  void showEvents(const std::vector<EventEntry>& events);
  // The creator's name into createEmployee; kept when it cannot be fetched.
  void showCreator(dbReference<Employee> creator);

  void saveActionExecute();
  void cancelActionExecute();
  void prevActionExecute();
  void nextActionExecute();
  void helpActionExecute();
  void eventGridDblClick();
  void eventGridSelectCell(int row);
  void propertyButtonClick();

 public slots:
  void reject() override;

 protected:
  DealWindow(ClientSession& session, QWidget* owner, const QString& caption);
  // Everything above the bottom panel; every control's parent.
  QWidget* body;
  // The labelled controls at the top, laid out by the derived window.
  QGridLayout* fields;
  // A labelled control at a cell of `fields`.
  void addField(int row, int column, const QString& label, QWidget* control, int span = 1);
  // Puts the body above the bottom panel; call last.
  void finishLayout();
  // Checks the amount before the window closes with save.
  virtual bool amountAcceptable();
  // The tab order of the fields, as laid out; the bottom panel follows.
  void setFieldOrder(std::initializer_list<QWidget*> order);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Enter on a focused button presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildBottomPanel();
  // The first field the employee may change, or the first field.
  QWidget* firstFieldToType() const;
  QWidget* bottomPanel_ = nullptr;
  std::vector<QWidget*> fieldOrder_;
};

// A read-only edit, memo or grid of the deal windows.
Big5LineEdit* silverEdit(QWidget* parent, bool upperCase);
Big5Memo* silverMemo(QWidget* parent);
QDateTimeEdit* datePicker(QWidget* parent);
