// The property editor's record: fillForm, fillRecord, the save check, the
// averages, the building picker, the mortgage button, previous and next.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "client/deals/ui/deal_messages.h"
#include "client/print/ui/mortgage_form.h"
#include "client/property/entry_numbers.h"
#include "client/property/mortgage_figures.h"
#include "client/property/property_amounts.h"
#include "client/property/property_save_check.h"
#include "client/property/sub_record_rows.h"
#include "client/property/ui/property_form.h"
#include "client/property/ui/property_messages.h"
#include "client/property/ui/property_texts.h"
#include "client/session/client_session.h"
#include "client/ui/big5_memo.h"
#include "client/ui/client_help.h"
#include "shared/records/date_helpers.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

// Background style for boxes the user may not change; makeSilver always pairs it with read-only,
// so grey marks exactly the boxes a missing permission locks.
constexpr const char* silver = "background-color: rgb(192, 192, 192);";  // 12632256

// The text stays shown and is still read by fillRecord, so a locked box is saved with the value
// fillForm put in it.
void makeSilver(Big5LineEdit* edit) {
  edit->setReadOnly(true);
  edit->setStyleSheet(QString::fromLatin1(silver));
}

// Writes the texts into cells from column 0 onward, one new item per text converted from Big5; Row
// is any indexable container with size(), such as what contactRow and eventRow return.
template <class Row>
void setGridRow(QTableWidget& grid, int row, const Row& texts) {
  for (std::size_t column = 0; column < texts.size(); ++column)
    grid.setItem(row, static_cast<int>(column), new QTableWidgetItem(big5ToQString(texts[column])));
}

}  // namespace

// The blocker keeps clear, addItems and the index reset from firing the list's change signals;
// index -1 leaves no item chosen until the user picks one.
void TPropertyForm::setLookupItems(QComboBox& list, const QStringList& items) {
  const QSignalBlocker quiet(&list);
  list.clear();
  list.addItems(items);
  list.setCurrentIndex(-1);
}

// Each missing permission locks its own group: the property figures, the owner details, or the
// mandate tab. Nothing here unlocks, so a later call with a wider mask does not undo an earlier
// lock.
void TPropertyForm::applyPermissions(int32_t mask) {
  if (!hasPermission(mask, permChangeProperty))
    for (Big5LineEdit* edit : {floor, unit, area, realArea, garden, pool}) makeSilver(edit);
  if (!hasPermission(mask, permChangeOwner))
    for (Big5LineEdit* edit : {ownerName, ownerAddress, ownerCompany, contact}) makeSilver(edit);
  if (!hasPermission(mask, permManageMandates)) PageControl1->setTabVisible(mandatePage, false);
}

// Empties all four grids, including history and rent, which fillGrids does not refill.
void TPropertyForm::clearGrids() {
  for (QTableWidget* grid : {contactGrid, eventGrid, historyGrid, rentGrid}) grid->setRowCount(0);
}

// Setting the count to zero first drops the old items; each grid is then sized once and filled by
// index, so three contacts fill rows 0 to 2.
void TPropertyForm::fillGrids(const std::vector<ContactEntry>& contacts, const std::vector<EventEntry>& events) {
  contactGrid->setRowCount(0);
  eventGrid->setRowCount(0);
  contactGrid->setRowCount(static_cast<int>(contacts.size()));
  for (std::size_t i = 0; i < contacts.size(); ++i) setGridRow(*contactGrid, static_cast<int>(i), contactRow(contacts[i]));
  eventGrid->setRowCount(static_cast<int>(events.size()));
  for (std::size_t i = 0; i < events.size(); ++i) setGridRow(*eventGrid, static_cast<int>(i), eventRow(events[i]));
}

// propertyRef is set before the request, so it holds the oid even when the get fails. The grids
// are cleared first, so a failed get leaves them empty and the other fields as they were; the
// status goes back to the caller.
RequestStatus TPropertyForm::showStored(oid_t oid) {
  propertyRef = dbReference<Property>(oid);
  clearGrids();
  Property record;
  std::vector<ContactEntry> contacts;
  std::vector<EventEntry> events;
  const RequestStatus status = session->get(oid, record, contacts, events);
  if (!status.isDone()) return status;
  fillGrids(contacts, events);
  fillForm(record);
  return status;
}

// Order matters: the amounts are written to their boxes before shownAmounts_ copies their texts,
// and before showAverage reads the price, the rent and the chosen area.
void TPropertyForm::fillForm(const Property& record) {
  categoryRef = record.category;
  typeRef = record.type;
  directionRef = record.direction;
  detailRef = record.detail;
  buildingRef = record.building;
  createEmployeeRef = record.createEmployee;
  updateEmployeeRef = record.updateEmployee;
  if (record.createDate.isValid()) createDate->setDateTime(toTDateTime(record.createDate));
  if (record.lastUpdate.isValid()) lastUpdate->setDateTime(toTDateTime(record.lastUpdate));
  updateTime->setText(QString::fromStdString(formatTimeOfDay(record.lastUpdate)));

  floor->setBig5Text(record.floor);
  unit->setBig5Text(record.unit);
  area->setText(QString::fromStdString(shownAmount(record.area)));
  realArea->setText(QString::fromStdString(shownAmount(record.realArea)));
  rent->setText(QString::fromStdString(shownAmount(record.rent)));
  garden->setText(QString::fromStdString(shownAmount(record.garden)));
  pool->setText(QString::fromStdString(shownAmount(record.pool)));
  price->setText(QString::fromStdString(shownPrice(record.price)));
  // Each entry pairs a box with the text shown and the exact stored float, so fillRecord can save
  // an untouched amount as it was stored rather than as read back from its text.
  shownAmounts_ = {{rent, rent->text(), record.rent}, {garden, garden->text(), record.garden}, {pool, pool->text(), record.pool}};
  // A price above the limit is shown as the limit and saved as it.
  if (record.price <= maxPrice) shownAmounts_.push_back({price, price->text(), record.price});

  park->setBig5Text(record.park);
  ss->setBig5Text(record.ss);
  hint->setBig5Text(record.hint);
  key->setBig5Text(record.key);
  tax_id->setBig5Text(record.tax_id);
  checkDate->setBig5Text(record.checkDate);
  check_id->setBig5Text(record.check_id);
  liability->setBig5Text(record.liability);
  remark->setBig5Text(record.remark);
  contact->setBig5Text(record.contact);
  book->setBig5Text(record.book);
  ownerName->setBig5Text(record.ownerName);
  ownerAddress->setBig5Text(record.ownerAddress);
  ownerCompany->setBig5Text(record.ownerCompany);
  // Kept for fillRecord to send back with the record.
  version = record.version;

  // The averages are worked out from the texts just shown, not from the stored floats.
  showAverage(*price, priceUnit, *averagePrice);
  showAverage(*rent, rentUnit, *averageRent);

  Building shown;
  // When the get fails, the building fields keep whatever they showed before.
  if (session->get(record.building.getOid(), shown).isDone()) showBuilding(shown);
  showEmployeeName(createEmployeeRef, *createEmployee);
  showEmployeeName(updateEmployeeRef, *updateEmployee);
}

void TPropertyForm::showBuilding(const Building& record) {
  building->setBig5Text(record.name);
  address->setBig5Text(record.address);
  developer->setBig5Text(record.developer);
  completeYear->setText(QString::number(record.year));
  buildingRemark->setBig5Text(record.remark);
  // The age is the current year minus the completion year: a building finished 20 years before the
  // current year shows 20.
  age->setText(QString::number(QDate::currentDate().year() - record.year));
}

// A null reference, or a get that fails, leaves the box unchanged.
void TPropertyForm::showEmployeeName(dbReference<Employee> employee, Big5LineEdit& edit) {
  if (employee.isNull()) return;
  Employee shown;
  if (session->get(employee.getOid(), shown).isDone()) edit.setBig5Text(shown.name);
}

// grossArea picks the divisor for both averages: area when set, realArea otherwise.
const Big5LineEdit& TPropertyForm::chosenArea() const { return grossArea ? *area : *realArea; }

// When averageText gives nothing, the average box keeps its earlier text.
void TPropertyForm::showAverage(const Big5LineEdit& amount, double unit, Big5LineEdit& average) {
  if (std::optional<std::string> text = averageText(amount.text().toStdString(), unit, chosenArea().text().toStdString()))
    average.setText(QString::fromStdString(*text));
}

// The references saved are the ones held in the ref members, not the lists' current indexes. Any
// field whose text does not read keeps the value already in record.
void TPropertyForm::fillRecord(Property& record) const {
  record.category = categoryRef;
  record.type = typeRef;
  record.direction = directionRef;
  record.detail = detailRef;
  record.building = buildingRef;
  record.createEmployee = createEmployeeRef;
  record.updateEmployee = updateEmployeeRef;
  record.createDate = toDbDateTime(createDate->dateTime());
  record.lastUpdate = toDbDateTime(lastUpdate->dateTime());
  record.floor = floor->big5Text();
  record.unit = unit->big5Text();
  record.park = park->big5Text();
  record.ss = ss->big5Text();
  record.hint = hint->big5Text();
  record.key = key->big5Text();
  record.tax_id = tax_id->big5Text();
  record.checkDate = checkDate->big5Text();
  record.check_id = check_id->big5Text();
  record.liability = liability->big5Text();
  record.remark = remark->big5Text();
  record.contact = contact->big5Text();
  record.book = book->big5Text();
  record.ownerName = ownerName->big5Text();
  record.ownerAddress = ownerAddress->big5Text();
  record.ownerCompany = ownerCompany->big5Text();
  // The save check has read every number already; a text that no longer
  // reads (an opener that skipped the check) keeps the record's value.
  auto whole = [](const Big5LineEdit* edit, auto& field) {
    // A text that reads is cast to the field's own type before it is stored.
    if (std::optional<int32_t> value = wholeFromText(edit->text().toStdString()))
      field = static_cast<std::remove_reference_t<decltype(field)>>(*value);
  };
  // The stored float is returned only when the box still shows the exact text fillForm put there.
  // A stored value whose shown text drops digits keeps those digits when untouched; once edited,
  // the new text is read instead.
  auto decimal = [this](const Big5LineEdit* edit, float& field) {
    for (const ShownAmount& shown : shownAmounts_) {
      if (shown.box == edit && shown.text == edit->text()) {
        field = shown.stored;
        return;
      }
    }
    if (std::optional<float> value = floatFromText(edit->text().toStdString())) field = *value;
  };
  // area and realArea are read as whole numbers; price, rent, garden and pool go through decimal.
  whole(area, record.area);
  whole(realArea, record.realArea);
  decimal(price, record.price);
  decimal(rent, record.rent);
  decimal(garden, record.garden);
  decimal(pool, record.pool);
  record.version = version;
}

// Only columns 1 and 2 are read; the oid in column 0 is not copied, so each row becomes a Contact
// holding just a name and a tel.
std::vector<Contact> TPropertyForm::gridContacts() const {
  std::vector<Contact> contacts;
  for (int row = 0; row < contactGrid->rowCount(); ++row) {
    Contact c;
    c.name = qStringToBig5(contactGrid->item(row, 1)->text());
    c.tel = qStringToBig5(contactGrid->item(row, 2)->text());
    contacts.push_back(std::move(c));
  }
  return contacts;
}

// Every event gets the employee passed in, not the name in column 2. Its date comes from the stamp
// column rather than the formatted date in column 1, so the time of day is kept.
std::vector<Event> TPropertyForm::gridEvents(dbReference<Employee> employee) const {
  std::vector<Event> events;
  for (int row = 0; row < eventGrid->rowCount(); ++row) {
    Event e;
    e.transDate = dbDateTime(static_cast<int32_t>(rowStamp(eventGrid->item(row, eventStampColumn)->text().toStdString())));
    e.employee = employee;
    e.description = qStringToBig5(eventGrid->item(row, 3)->text());
    events.push_back(std::move(e));
  }
  return events;
}

// A hidden save button makes this action do nothing. A refusal shows its message and moves focus
// to the entry it names, and the dialog stays open; only entries that pass close it with ok.
void TPropertyForm::saveActionExecute() {
  if (saveButton->isHidden()) return;
  PropertyEntries entries;
  entries.buildingChosen = !buildingRef.isNull();
  entries.area = area->text().toStdString();
  entries.realArea = realArea->text().toStdString();
  entries.price = price->text().toStdString();
  entries.rent = rent->text().toStdString();
  entries.garden = garden->text().toStdString();
  entries.pool = pool->text().toStdString();
  entries.category = category->currentIndex();
  entries.type = type->currentIndex();
  entries.direction = direction->currentIndex();
  entries.detail = detail->currentIndex();
  if (const std::optional<EntryRefusal> refusal = checkPropertyEntries(entries)) {
    // The message is converted from UTF-8 using its explicit length, so it is read by size rather
    // than up to a terminator.
    showInfo(QString::fromUtf8(refusal->message.data(), static_cast<qsizetype>(refusal->message.size())), this);
    focusEntry(static_cast<int>(refusal->focus));
    return;
  }
  done(ModalResult::ok);
}

// EntryFocus::stay returns at once, leaving focus where it was.
void TPropertyForm::focusEntry(int focus) {
  QWidget* target = nullptr;
  switch (static_cast<EntryFocus>(focus)) {
    case EntryFocus::stay: return;
    case EntryFocus::searchButton: target = searchButton; break;
    case EntryFocus::area: target = area; break;
    case EntryFocus::realArea: target = realArea; break;
    case EntryFocus::price: target = price; break;
    case EntryFocus::category: target = category; break;
    case EntryFocus::type: target = type; break;
    case EntryFocus::direction: target = direction; break;
    case EntryFocus::detail: target = detail; break;
  }
  target->setFocus();
  // The refused text is selected, so what the user types next replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
}

void TPropertyForm::cancelActionExecute() { done(ModalResult::cancel); }

void TPropertyForm::helpActionExecute() { openClientHelp(QStringLiteral("insert.htm")); }

// As with save, a hidden button makes the action do nothing; otherwise the dialog closes with the
// previous result.
void TPropertyForm::previousActionExecute() {
  if (!previousButton->isHidden()) done(ModalResult::previous);
}

// A hidden next button makes this do nothing; otherwise the dialog closes with the next result.
void TPropertyForm::nextActionExecute() {
  if (!nextButton->isHidden()) done(ModalResult::next);
}

// With no picker set, or a cancelled pick, nothing changes. A lost request returns without a
// message, and any other failure shows the not-found message. Only a building fetched successfully
// changes the district, the building fields and buildingRef, then focus moves to floor.
void TPropertyForm::searchActionExecute() {
  if (searchButton->isHidden() || !pickBuilding) return;
  const std::optional<BuildingChoice> choice = pickBuilding(this);
  if (!choice) return;
  Building chosen;
  const RequestStatus got = session->get(choice->oid, chosen);
  if (got.lost) return;
  if (!got.isDone()) {
    showInfo(propertyMessage::propertyNotFound, this);
    return;
  }
  district->setText(choice->district);
  showBuilding(chosen);
  buildingRef = dbReference<Building>(choice->oid);
  floor->setFocus();
  floor->selectAll();
}

void TPropertyForm::priceKeyPress() { amountKeyPress(*price, priceUnit, *averagePrice); }

void TPropertyForm::rentKeyPress() { amountKeyPress(*rent, rentUnit, *averageRent); }

// Focus moves on first, so it has left the box even when a message follows. The checks run in
// order: an area that is no whole number shows a message; an area of zero or less stops silently,
// so nothing is divided by it; an amount that is no number shows a message; otherwise the average
// is shown. For example, area "0" with price "500" shows nothing.
void TPropertyForm::amountKeyPress(const Big5LineEdit& amount, double unit, Big5LineEdit& average) {
  focusNextChild();
  // An area or amount that is no number is said at once, not only when saving.
  const std::optional<int32_t> area = wholeFromText(chosenArea().text().toStdString());
  if (!area) {
    showInfo(dealMessage::notANumber(chosenArea().text()), this);
    return;
  }
  if (*area <= 0) return;
  if (!decimalFromText(amount.text().toStdString())) {
    showInfo(dealMessage::notANumber(amount.text()), this);
    return;
  }
  showAverage(amount, unit, average);
}

// A price that mortgageFigures cannot read shows the message and selects the price for retyping.
// Otherwise the calculator gets the heading, total and amount, and queryActionExecute works out
// its figures before the form is shown modally.
void TPropertyForm::mortgageButtonClick() {
  const std::optional<MortgageFigures> figures = mortgageFigures(price->text().toStdString());
  if (!figures) {
    showInfo(propertyMessage::wholeNumberWrong, this);
    price->setFocus();
    price->selectAll();
    return;
  }
  TMortgageForm calculator(this);
  calculator.setPrintHeading(big5ToQString(session->printHeading));
  calculator.total->setText(QString::fromStdString(figures->total));
  calculator.amount->setText(QString::fromStdString(figures->amount));
  calculator.queryActionExecute();
  execModal(calculator);
}

// The base handler runs first; a floor reading "NA" then takes the focus.
void TPropertyForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (floor->text() == QStringLiteral("NA")) floor->setFocus();
}

// The logged-in employee's name, compared with each event's employee column when deciding who may
// change or delete it.
QString TPropertyForm::employeeName() const { return big5ToQString(session->employeeName); }

bool TPropertyForm::mayChangeOthersEvents() const { return session->allows(permChangeEvents); }

// Gives -1 when no row is current or the current row is out of range, so callers test one value
// for "nothing selected".
int TPropertyForm::selectedDataRow(const QTableWidget& grid) const {
  const int row = grid.currentRow();
  return row >= 0 && row < grid.rowCount() ? row : -1;
}
