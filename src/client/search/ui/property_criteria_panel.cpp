/*
 * Builds the criteria panel's widgets, lays them out as caption and field pairs in a six-row grid,
 * and connects the user's actions to the panel's signals. Lookup lists start with only 所有, and the
 * caller fills them. An event filter turns Enter into a focus move in most boxes, while Enter in
 * unit only signals. typedCriteria reads the boxes' Big5 texts for buildPropertyCondition, and
 * numberBox leads a refused number criterion back to its box.
 */
#include "client/search/ui/property_criteria_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "client/search/property_sort.h"
#include "shared/ui/big5_line_edit.h"

namespace {

// The fixed width of every box made by numberEdit.
constexpr int numberWidth = 64;

// Index 0 is 所有, the item a lookup of 0 stands for.
QComboBox* lookupList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->addItem(QStringLiteral("所有"));
  list->setMinimumWidth(110);
  return list;
}

Big5LineEdit* numberEdit(QWidget* parent) {
  auto* edit = new Big5LineEdit(parent);
  edit->setFixedWidth(numberWidth);
  return edit;
}

// Right-aligned, so each caption sits against the field placed to its right.
QLabel* label(const char* text, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// "from 至 to" in one cell.
QWidget* range(Big5LineEdit* from, Big5LineEdit* to, QWidget* parent, QWidget* before = nullptr) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  if (before) row->addWidget(before);
  row->addWidget(from);
  row->addWidget(new QLabel(QStringLiteral("至"), box));
  row->addWidget(to);
  row->addStretch();
  return box;
}

}  // namespace

PropertyCriteriaPanel::PropertyCriteriaPanel(QWidget* parent) : QWidget(parent) {
  category = lookupList(this);
  district = lookupList(this);
  type = lookupList(this);
  direction = lookupList(this);
  detail = lookupList(this);
  building = new Big5LineEdit(this, true);
  searchBuildingButton = new QPushButton(QStringLiteral("F7 尋"), this);
  // NoFocus keeps the F7 button out of the Tab chain and off mouse focus.
  searchBuildingButton->setFocusPolicy(Qt::NoFocus);
  priceFrom = numberEdit(this);
  priceTo = numberEdit(this);
  rentFrom = numberEdit(this);
  rentTo = numberEdit(this);
  // Index 1 (實用) is what typedCriteria reads as the net area.
  areaType = new QComboBox(this);
  areaType->addItems({QStringLiteral("建築"), QStringLiteral("實用")});
  areaFrom = numberEdit(this);
  areaTo = numberEdit(this);
  averagePriceFrom = numberEdit(this);
  averagePriceTo = numberEdit(this);
  averageRentFrom = numberEdit(this);
  averageRentTo = numberEdit(this);
  floor = new Big5LineEdit(this, true);
  unit = new Big5LineEdit(this, true);
  hint = new Big5LineEdit(this, true);
  ss = new Big5LineEdit(this, true);
  key = new Big5LineEdit(this, true);
  book = new Big5LineEdit(this, true);
  remark = new Big5LineEdit(this);
  contact = new Big5LineEdit(this, true);
  tel = new Big5LineEdit(this, true);
  ownerName = new Big5LineEdit(this, true);
  sortBy = new QComboBox(this);
  // The items follow propertySortCaptions, so the current index is the sort index the request
  // carries.
  for (const char* caption : propertySortCaptions) sortBy->addItem(QString::fromUtf8(caption));
  queryButton = new QPushButton(QStringLiteral("尋找"), this);
  clearButton = new QPushButton(QStringLiteral("清除"), this);
  // Enter on the button that has the focus presses it; outside a dialog Qt
  // does that only for auto-default buttons.
  for (QPushButton* button : {queryButton, clearButton}) button->setAutoDefault(true);
  // Runs after every widget exists, since it places them and chains their tab order.
  layOut();

  // Only a user's choice searches: `activated` is not fired by code that
  // fills or sets a list.
  for (QComboBox* list : {category, district, type, direction, detail, sortBy, areaType})
    connect(list, &QComboBox::activated, this, &PropertyCriteriaPanel::searchAsked);
  // 清除 only emits clearAsked; emptying the boxes is left to its listener, for instance through
  // clearTexts.
  connect(queryButton, &QPushButton::clicked, this, &PropertyCriteriaPanel::searchAsked);
  connect(clearButton, &QPushButton::clicked, this, &PropertyCriteriaPanel::clearAsked);

  // The widgets where Enter moves the focus on; unit is filtered apart, and areaType, sortBy and
  // the buttons keep their own Enter handling.
  enterMovesOn_ = {category, district, type, direction, detail, building, floor, priceFrom, priceTo,
                   rentFrom, rentTo, areaFrom, areaTo, averagePriceFrom, averagePriceTo, averageRentFrom,
                   averageRentTo, hint, ss, key, book, remark, contact, tel, ownerName};
  // Their key presses now pass through eventFilter first.
  for (QWidget* w : enterMovesOn_) w->installEventFilter(this);
  unit->installEventFilter(this);
}

// place puts the caption at `column` and the field at column + 1 across `span` cells, then
// advances `column` past both; every row starts again at 0.
void PropertyCriteriaPanel::layOut() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  int column = 0;
  auto place = [&](int row, const char* caption, QWidget* widget, int span = 1) {
    grid->addWidget(label(caption, this), row, column);
    grid->addWidget(widget, row, column + 1, 1, span);
    column += 1 + span;
  };
  auto* buildingBox = new QWidget(this);
  auto* buildingRow = new QHBoxLayout(buildingBox);
  buildingRow->setContentsMargins(0, 0, 0, 0);
  buildingRow->setSpacing(3);
  buildingRow->addWidget(building);
  buildingRow->addWidget(searchBuildingButton);

  column = 0;
  place(0, "類別:", category);
  place(0, "地區:", district);
  place(0, "屋型:", type);
  place(0, "座向:", direction);
  place(0, "細節:", detail);
  column = 0;
  // The building box spans three cells: 樓盤 at 0, box 1 to 3, 層數 at 4, floor at 5, 單位 at 6, unit at
  // 7.
  place(1, "樓盤:", buildingBox, 3);
  place(1, "層數:", floor);
  place(1, "單位:", unit);
  column = 0;
  place(2, "售價:", range(priceFrom, priceTo, this));
  place(2, "租金:", range(rentFrom, rentTo, this));
  place(2, "面積:", range(areaFrom, areaTo, this, areaType), 3);
  column = 0;
  place(3, "平均售:", range(averagePriceFrom, averagePriceTo, this));
  place(3, "平均租:", range(averageRentFrom, averageRentTo, this));
  place(3, "提示:", hint);
  place(3, "描述:", ss);
  column = 0;
  place(4, "鎖匙:", key);
  place(4, "委託書:", book);
  place(4, "備註:", remark);
  place(4, "聯絡人:", contact);
  column = 0;
  place(5, "電話:", tel);
  place(5, "業權:", ownerName);
  place(5, "排序:", sortBy);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(queryButton);
  buttons->addWidget(clearButton);
  // After row 5's three pairs `column` is 6, so the buttons take cells 6 and 7.
  grid->addLayout(buttons, 5, column, 1, 2);
  // Column 10 lies past every field (row 0 ends at 9), so it takes the spare width and the fields
  // keep their own widths.
  grid->setColumnStretch(10, 1);

  // Enter and Tab go through the boxes as they stand on the screen.
  const QList<QWidget*> order = {category, district, type, direction, detail, building, floor, unit,
                                 priceFrom, priceTo, rentFrom, rentTo, areaType, areaFrom, areaTo,
                                 averagePriceFrom, averagePriceTo, averageRentFrom, averageRentTo, hint, ss,
                                 key, book, remark, contact, tel, ownerName, sortBy, queryButton, clearButton};
  // Each pair links one widget to the next; focusNextChild in eventFilter follows this same chain.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Any index other than 1, even -1 with no choice, counts as gross area.
PropertyCriteria PropertyCriteriaPanel::typedCriteria() const {
  PropertyCriteria c;
  c.building = building->big5Text();
  c.floor = floor->big5Text();
  c.unit = unit->big5Text();
  c.ss = ss->big5Text();
  c.key = key->big5Text();
  c.book = book->big5Text();
  c.ownerName = ownerName->big5Text();
  c.remark = remark->big5Text();
  c.hint = hint->big5Text();
  c.priceFrom = priceFrom->big5Text();
  c.priceTo = priceTo->big5Text();
  c.rentFrom = rentFrom->big5Text();
  c.rentTo = rentTo->big5Text();
  c.areaFrom = areaFrom->big5Text();
  c.areaTo = areaTo->big5Text();
  c.averagePriceFrom = averagePriceFrom->big5Text();
  c.averagePriceTo = averagePriceTo->big5Text();
  c.averageRentFrom = averageRentFrom->big5Text();
  c.averageRentTo = averageRentTo->big5Text();
  c.contact = contact->big5Text();
  c.tel = tel->big5Text();
  c.grossArea = areaType->currentIndex() != 1;
  return c;
}

// The list names all 21 text boxes; a box left off it would keep its text on 清除.
void PropertyCriteriaPanel::clearTexts() {
  for (Big5LineEdit* box : {building, floor, unit, ss, hint, areaFrom, areaTo, priceFrom, priceTo, rentFrom, rentTo,
                            averagePriceFrom, averagePriceTo, averageRentFrom, averageRentTo, ownerName, remark,
                            contact, tel, key, book})
    box->clear();
}

Big5LineEdit* PropertyCriteriaPanel::numberBox(NumberCriterion which) const {
  switch (which) {
    case NumberCriterion::priceFrom: return priceFrom;
    case NumberCriterion::priceTo: return priceTo;
    case NumberCriterion::rentFrom: return rentFrom;
    case NumberCriterion::rentTo: return rentTo;
    case NumberCriterion::areaFrom: return areaFrom;
    case NumberCriterion::areaTo: return areaTo;
    case NumberCriterion::averagePriceFrom: return averagePriceFrom;
    case NumberCriterion::averagePriceTo: return averagePriceTo;
    case NumberCriterion::averageRentFrom: return averageRentFrom;
    case NumberCriterion::averageRentTo: return averageRentTo;
  }
  // Reached only for a value outside the enum's ten names; the caller still gets a box.
  return priceFrom;
}

bool PropertyCriteriaPanel::eventFilter(QObject* watched, QEvent* event) {
  // Anything but a key press goes to the base filter untouched.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int pressed = static_cast<QKeyEvent*>(event)->key();
  if (pressed != Qt::Key_Return && pressed != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
  // Consumed without moving the focus; what follows is up to the listener of enterInUnit.
  if (watched == unit) {
    emit enterInUnit();
    return true;
  }
  // The focus moves before the signal, so a listener already finds the next widget focused;
  // returning true keeps the Enter from the box itself.
  focusNextChild();
  emit enterInCriteria();
  return true;
}
