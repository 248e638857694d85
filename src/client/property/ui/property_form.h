#pragma once
// The property editor "樓盤資料": one flat of a building shown, added or
// changed. Its openers prepare it, fill it, show it modally and, after OK,
// read the record with fillRecord and send it themselves: the window never
// sends the Property record. Its tabs act on the stored property at once:
// contacts and events (property_form_sub_records.cpp), sale and rent deals
// (property_form_deals.cpp); each change the server stamps moves `version`
// on by one so the next request and the final save still match.
//
//   TPropertyForm form(session, owner);
//   form.categoryItems(...); form.applyPermissions(mask);
//   form.fillGrids(contacts, events); form.fillForm(record);
//   if (execModal(form) == ModalResult::ok) { form.fillRecord(record); ... }
#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/session/request_status.h"
#include "db/reference.h"
#include "shared/records/records.h"
#include "shared/ui/modal_results.h"
#include "shared/wire/sub_record_wire.h"

class Big5LineEdit;
class Big5Memo;
class ClientSession;
class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TPropertyForm : public QDialog {
  Q_OBJECT

 public:
  // Pages of PageControl1, in order.
  enum Page { eventsPage, salesPage, rentsPage, mandatePage };

  TPropertyForm(ClientSession& session, QWidget* owner);
  ~TPropertyForm() override;

  // The stored property's version byte as fillForm read it, one up for
  // every change the tabs made the server stamp.
  uint8_t version = 0;
  dbReference<Category> categoryRef;
  dbReference<Type> typeRef;
  dbReference<Direction> directionRef;
  dbReference<Detail> detailRef;
  dbReference<Building> buildingRef;
  dbReference<Employee> createEmployeeRef;
  dbReference<Employee> updateEmployeeRef;
  // The stored property; null while it has not been saved.
  dbReference<Property> propertyRef;
  // The session's link, lent by the opener.
  ClientSession* session;
  // True: the averages are per gross foot (建築尺數); false: per net foot.
  bool grossArea = true;

  // The building picker: the main window's kept building list in picker
  // mode. It answers the chosen building's oid and district name, or nothing
  // when the user closed it otherwise. Without it F7 does nothing.
  struct BuildingChoice {
    oid_t oid = 0;
    QString district;
  };
  std::function<std::optional<BuildingChoice>(QWidget* owner)> pickBuilding;

  // Drop-down lists and the building.
  QComboBox* category;
  QComboBox* type;
  QComboBox* direction;
  QComboBox* detail;
  Big5LineEdit* district;
  Big5LineEdit* building;
  QAction* searchAction;
  QPushButton* searchButton;
  Big5LineEdit* address;
  Big5LineEdit* buildingRemark;
  Big5LineEdit* completeYear;
  Big5LineEdit* age;
  Big5LineEdit* developer;
  // The flat.
  Big5LineEdit* floor;
  Big5LineEdit* unit;
  Big5LineEdit* ss;
  Big5LineEdit* area;
  Big5LineEdit* realArea;
  Big5LineEdit* price;
  Big5LineEdit* rent;
  Big5LineEdit* averagePrice;
  Big5LineEdit* averageRent;
  Big5LineEdit* garden;
  Big5LineEdit* pool;
  Big5LineEdit* park;
  Big5LineEdit* hint;
  Big5LineEdit* key;
  Big5LineEdit* tax_id;
  Big5LineEdit* checkDate;
  Big5LineEdit* check_id;
  // The owner.
  Big5LineEdit* ownerName;
  Big5LineEdit* ownerAddress;
  Big5LineEdit* ownerCompany;
  Big5LineEdit* contact;
  Big5Memo* remark;
  Big5Memo* liability;
  QPushButton* mortgageButton;
  // Who made and changed it, and when.
  QDateTimeEdit* createDate;
  QDateTimeEdit* lastUpdate;
  Big5LineEdit* createEmployee;
  Big5LineEdit* updateEmployee;
  Big5LineEdit* updateTime;
  // Contacts.
  QTableWidget* contactGrid;
  QPushButton* insertContact;
  QPushButton* updateContact;
  QPushButton* deleteContact;
  // The tabs: events, sale deals, rent deals, the mandate.
  QTabWidget* PageControl1;
  QTableWidget* eventGrid;
  QPushButton* insertEvent;
  QPushButton* updateEvent;
  QPushButton* deleteEvent;
  QTableWidget* historyGrid;
  QPushButton* deleteHistory;
  QPushButton* viewHistory;
  QTableWidget* rentGrid;
  QPushButton* deleteRent;
  QPushButton* viewRentButton;
  Big5Memo* book;
  // Bottom panel.
  QWidget* bottomPanel;
  QAction* helpAction;
  QAction* saveAction;
  QAction* cancelAction;
  QAction* previousAction;
  QAction* nextAction;
  QPushButton* helpButton;
  QPushButton* addHistoryButton;
  QPushButton* addRentButton;
  QPushButton* toHistoryButton;
  QPushButton* toRentButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QLabel* description;
  QPushButton* saveButton;
  QPushButton* cancelButton;

  // Opener's preparation: the lookup lists' items (without "所有"), the
  // three permission restrictions, and the grids from a get reply.
  void setLookupItems(QComboBox& list, const QStringList& items);
  void applyPermissions(int32_t permissionMask);
  void fillGrids(const std::vector<ContactEntry>& contacts, const std::vector<EventEntry>& events);
  // Empties the contact, event and deal grids down to their headers.
  void clearGrids();
  // A stored property: propertyRef set, the grids emptied, the record with
  // its contacts and events fetched, the grids filled and fillForm called.
  // The fetch's status; on anything but done the window is left empty.
  RequestStatus showStored(oid_t oid);

  // The record into the controls; fetches the building's fields and the two
  // employees' names.
  void fillForm(const Property& record);
  // The controls into the record. Only after the save check has passed is
  // every number sure to read.
  void fillRecord(Property& record) const;

  // The contacts and events of a property not yet saved, as its insert
  // carries them: the grids' rows in order, every event by `employee`.
  std::vector<Contact> gridContacts() const;
  std::vector<Event> gridEvents(dbReference<Employee> employee) const;

  void saveActionExecute();
  void cancelActionExecute();
  void helpActionExecute();
  void previousActionExecute();
  void nextActionExecute();
  void searchActionExecute();
  void mortgageButtonClick();
  // Enter in price or rent: on to the next box, then the average again.
  void priceKeyPress();
  void rentKeyPress();

  // Contacts and events (property_form_sub_records.cpp).
  void insertContactClick();
  void updateContactClick();
  void deleteContactClick();
  void insertEventClick();
  void updateEventClick();
  void deleteEventClick();
  void eventGridSelectCell(int row);

  // Sale and rent deals (property_form_deals.cpp).
  void PageControl1Change(int page);
  void toHistoryButtonClick();
  void addHistoryButtonClick();
  void viewHistoryClick();
  void deleteHistoryClick();
  void toRentButtonClick();
  void addRentButtonClick();
  void viewRentButtonClick();
  void deleteRentClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter on a focused button presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildFields(QWidget* panel);
  void buildContacts(QWidget* panel);
  void buildTabs(QWidget* panel);
  void buildBottomPanel();
  void setTabOrder();
  void connectHandlers();
  void showBuilding(const Building& record);
  void showEmployeeName(dbReference<Employee> employee, Big5LineEdit& edit);
  void showAverage(const Big5LineEdit& amount, double unit, Big5LineEdit& average);
  // Enter in price or rent: on to the next box, then the average again.
  void amountKeyPress(const Big5LineEdit& amount, double unit, Big5LineEdit& average);
  const Big5LineEdit& chosenArea() const;
  void focusEntry(int focus);
  // The logged-in employee's name and whether they may change others' events.
  QString employeeName() const;
  bool mayChangeOthersEvents() const;
  int selectedDataRow(const QTableWidget& grid) const;
  void setEventRow(int row, const QString& date, const QString& employee, const QString& text);

  // An amount box as fillForm showed it and the stored number behind its
  // text. The box shows at most two decimals; left as shown, it saves the
  // stored number rather than the rounded one.
  struct ShownAmount {
    const Big5LineEdit* box;
    QString text;
    float stored;
  };
  std::vector<ShownAmount> shownAmounts_;
};
