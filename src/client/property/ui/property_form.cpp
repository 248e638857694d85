// The property editor's controls: built, laid out and wired here; what the
// handlers do lives in the other property_form_*.cpp files.
#include "client/property/ui/property_form.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/ui/big5_memo.h"
#include "client/ui/two_line_label.h"
#include "client/ui/typed_entries.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/row_grid.h"
#include "shared/ui/date_picker.h"
#include "shared/ui/widest_value.h"

namespace {

// Colours written the Windows way, blue in the high byte.
constexpr const char* focusedColour = "rgb(237, 240, 125)";  // 8253677

// One grid column: its header caption as UTF-8 and its width in pixels; a width of 0 makes newGrid
// hide it.
struct Column {
  const char* caption;
  int width;
};

// Builds a table with no rows and one column per entry, in order, each at its given width. The
// last section is kept from stretching so these widths hold until a caller sets a column to
// stretch, as buildContacts and buildTabs do.
QTableWidget* newGrid(QWidget* parent, std::initializer_list<Column> columns) {
  auto* grid = new QTableWidget(0, static_cast<int>(columns.size()), parent);
  grid->setFont(formFont(16, false));
  setUpRowGrid(*grid, 22);
  // With the minimum at 0 a section may be as narrow as the one-pixel ID columns; the header's
  // default minimum would hold them wider.
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->horizontalHeader()->setStretchLastSection(false);
  QStringList captions;
  for (const Column& column : columns) captions << QString::fromUtf8(column.caption);
  grid->setHorizontalHeaderLabels(captions);
  int index = 0;
  for (const Column& column : columns) {
    grid->setColumnWidth(index, column.width);
    // Hidden, the column still holds its cells, as the event grid's stamp column does.
    if (column.width == 0) grid->setColumnHidden(index, true);
    ++index;
  }
  return grid;
}

// The width a grid needs to show every column at its set width beside a
// vertical scroll bar.
int wholeColumnsWidth(const QTableWidget& grid) {
  // For the contact grid, columns of 1 + 100 + 200 pixels with a frame of 1 and a scroll bar hint
  // of 17 come to 301 + 2 + 17 = 320. The scroll bar is counted even when none shows, so the width
  // still fits once the list grows long enough to need one.
  int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
  // The row-number header adds its width only while it shows.
  if (!grid.verticalHeader()->isHidden()) width += grid.verticalHeader()->sizeHint().width();
  for (int column = 0; column < grid.columnCount(); ++column) width += grid.columnWidth(column);
  return width;
}

QPushButton* smallButton(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setFont(buttonFont());
  // Off so Enter in a box never presses this button as the dialog's default; Enter on the focused
  // button is handled by keyPressEvent instead.
  button->setAutoDefault(false);
  return button;
}

// A read-only box the user never tabs into.
Big5LineEdit* shownBox(QWidget* parent, bool upperCase = true) {
  auto* edit = new Big5LineEdit(parent, upperCase);
  edit->setReadOnly(true);
  // Never focused, the box also never takes the focused-field colour from the panels' style sheet.
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

// The panels are built before anything below, as the dates, the tab order and the connections all
// use the widgets the build methods create. The handlers are connected last, so nothing set up
// here runs them.
TPropertyForm::TPropertyForm(ClientSession& session, QWidget* owner) : QDialog(owner), session(&session) {
  setWindowTitle(QStringLiteral("樓盤資料"));
  keepsTypedEntries(*this);
  setFont(formFont(16, false));

  auto* top = new QWidget(this);
  buildFields(top);
  auto* side = new QWidget(this);
  buildContacts(side);
  auto* middle = new QWidget(this);
  buildTabs(middle);
  // Makes the bottomPanel member that the layout adds below.
  buildBottomPanel();
  // On the panels, not the editor: a style sheet reaches every widget below
  // the one it is set on, the dialogs the editor opens too, and there it
  // replaces their fonts with the application's.
  const QString focusStyle = QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus { background-color: %1; }")
                                 .arg(QLatin1String(focusedColour));
  for (QWidget* panel : {top, side, middle}) panel->setStyleSheet(focusStyle);

  auto* upper = new QHBoxLayout;
  // The fields take three parts of the upper width and the contacts two.
  upper->addWidget(top, 3);
  upper->addWidget(side, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->addLayout(upper);
  // The tabs and memos take any spare height; the bottom panel's height is fixed.
  layout->addWidget(middle, 1);
  layout->addWidget(bottomPanel);

  // Both dates start at the current moment.
  createDate->setDateTime(QDateTime::currentDateTime());
  lastUpdate->setDateTime(QDateTime::currentDateTime());
  // Set before connectHandlers, so choosing the first tab here does not reach PageControl1Change
  // and loads no deal list.
  PageControl1->setCurrentIndex(eventsPage);
  // The member, not QWidget's static of the same name, which it hides inside this class; it links
  // the editable fields in order.
  setTabOrder();
  connectHandlers();
  resize(1016, 730);
  // Only a primary screen of exactly 1024 by 768 gets a maximized window; on any other screen, or
  // with none, the size above stands.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->size() == QSize(1024, 768))
    setWindowState(Qt::WindowMaximized);
}

TPropertyForm::~TPropertyForm() = default;

// Lays the fields on an eight-column grid of caption and field pairs, captions in the even columns
// and fields in the odd ones, so place("地址:", address, 2, 0, 5) puts the caption at column 0 and
// the box over columns 1 to 5.
void TPropertyForm::buildFields(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(3);
  // The caption goes at `column`, the field at column + 1, spreading over `span` columns.
  auto place = [&](const char* label, QWidget* field, int row, int column, int span = 1) {
    auto* caption = plainLabel(QString::fromUtf8(label), panel);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
  };
  auto editable = [&](bool upperCase = true) { return new Big5LineEdit(panel, upperCase); };
  // The lists show a name of four characters whole.
  auto list = [&] {
    auto* combo = new QComboBox(panel);
    combo->setFont(panel->font());
    fitListToValue(*combo, QStringLiteral("私人屋苑"));
    return combo;
  };

  // The lists on a row of their own: their width would otherwise widen the
  // columns of the amounts below them, and the panel beside would lose it.
  auto* lists = new QHBoxLayout;
  lists->setSpacing(3);
  // Each label is paired with the address of its member pointer, so the loop stores every new list
  // into category, type, direction or detail.
  const std::pair<const char*, QComboBox**> listPlaces[] = {
      {"類別:", &category}, {"屋型:", &type}, {"座向:", &direction}, {"細節:", &detail}};
  for (const auto& [label, box] : listPlaces) {
    lists->addWidget(plainLabel(QString::fromUtf8(label), panel));
    lists->addWidget(*box = list());
    lists->addSpacing(6);
  }
  lists->addStretch(1);
  // Row 0 across all eight columns.
  grid->addLayout(lists, 0, 0, 1, 8);

  district = shownBox(panel);
  place("地區:", district, 1, 0);
  auto* buildingRow = new QWidget(panel);
  auto* buildingLayout = new QHBoxLayout(buildingRow);
  buildingLayout->setContentsMargins(0, 0, 0, 0);
  building = shownBox(buildingRow);
  // F7 runs searchActionExecute once connectHandlers has run; the button beside the building is
  // made from the same action.
  searchAction = dialogAction(*this, QStringLiteral("尋找 F7"), Qt::Key_F7);
  searchButton = actionButton(searchAction, buildingRow);
  searchButton->setAutoDefault(false);
  buildingLayout->addWidget(building, 1);
  buildingLayout->addWidget(searchButton);
  // The building and its button take columns 3 to 5, between the district and the completion year.
  place("樓盤:", buildingRow, 1, 2, 3);
  place("落成:", completeYear = shownBox(panel), 1, 6);

  place("地址:", address = shownBox(panel), 2, 0, 5);
  place("樓齡:", age = shownBox(panel), 2, 6);
  place("其他:", buildingRemark = shownBox(panel), 3, 0, 3);
  place("發展商:", developer = shownBox(panel, false), 3, 4, 3);

  place("層數:", floor = editable(), 4, 0);
  place("單位:", unit = editable(), 4, 2);
  place("描述:", ss = editable(), 4, 4, 3);

  place("建築尺數:", area = editable(false), 5, 0);
  place("實用尺數:", realArea = editable(false), 5, 2);
  place("平台 (尺):", garden = editable(false), 5, 4);
  place("天台 (尺):", pool = editable(false), 5, 6);
  place("售價 (萬):", price = editable(false), 6, 0);
  // The averages are read-only: Enter in price or rent works them out again.
  place("平均售價:", averagePrice = shownBox(panel, false), 6, 2);
  place("租金 (千):", rent = editable(false), 6, 4);
  place("平均租金:", averageRent = shownBox(panel, false), 6, 6);
  // Amounts whole at their widest: an area's 16 bits, the highest price,
  // and what an agency meets of the unbounded ones.
  const std::pair<Big5LineEdit*, const char*> widestAmounts[] = {
      {area, "32,767"},          {realArea, "32,767"},   {price, "100,000.00"}, {averagePrice, "999,999"},
      {rent, "99,999.99"},       {averageRent, "99,999"}, {garden, "99,999"},    {pool, "99,999"}};
  // Each box is sized to show its widest text whole.
  for (const auto& [box, widest] : widestAmounts) fitBoxToValue(*box, QString::fromUtf8(widest));
  area->setText(QStringLiteral("1"));
  realArea->setText(QStringLiteral("1"));
  for (Big5LineEdit* zero : {price, rent, averagePrice, averageRent, garden, pool}) zero->setText(QStringLiteral("0"));

  place("車位:", park = editable(), 7, 0);
  place("提示:", hint = editable(), 7, 2);
  place("鎖匙:", key = editable(), 7, 4);
  mortgageButton = smallButton("按揭", panel);
  // Column 7 alone: the last field column of row 7, with no caption before it.
  grid->addWidget(mortgageButton, 7, 7);
  // The land-search and rates numbers, the date and the contact (a name
  // with a phone number) over three columns each, so they show whole.
  place("差餉編號:", tax_id = editable(), 8, 0, 3);
  // The land-search date is typed text, not a picker.
  place("查冊日:", checkDate = editable(), 8, 4, 3);
  place("查冊編號:", check_id = editable(), 9, 0, 3);
  place("聯絡人:", contact = editable(), 9, 4, 3);
  const std::pair<Big5LineEdit*, const char*> widestTexts[] = {
      {tax_id, "1234-56-78901-234"}, {checkDate, "2026年11月30日"}, {check_id, "22010100123456"},
      {contact, "黃太 9012 3456"}};
  for (const auto& [box, widest] : widestTexts) fitBoxToValue(*box, QString::fromUtf8(widest));
  place("業權:", ownerName = editable(), 10, 0, 3);
  place("公司:", ownerCompany = editable(), 10, 4, 3);
  place("地址:", ownerAddress = editable(), 11, 0, 7);
  // The four field columns share spare width equally; the caption columns keep their natural
  // width.
  for (int column = 1; column < 8; column += 2) grid->setColumnStretch(column, 1);
}

// A four-column grid: the contact list on row 1 takes the spare height, its buttons sit on row 2,
// and the dates and employees run from row 3 down.
void TPropertyForm::buildContacts(QWidget* panel) {
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(3);
  layout->addWidget(plainLabel(QStringLiteral("聯絡人列表:"), panel), 0, 0, 1, 4);
  // The one-pixel ID column stays in the grid unhidden, as only a width of 0 hides a column.
  contactGrid = newGrid(panel, {{"ID", 1}, {"名稱", 100}, {"電話", 200}});
  // The phone numbers keep their 200 pixels (two numbers, "9012 3456 / 2345
  // 0000") beside a scroll bar once the list is long, and take any width the
  // panel has beyond, so the list never scrolls sideways.
  contactGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  // Taken after the stretch is set; the panel cannot be squeezed below the width wholeColumnsWidth
  // reports for the three columns.
  contactGrid->setMinimumWidth(wholeColumnsWidth(*contactGrid));
  layout->addWidget(contactGrid, 1, 0, 1, 4);
  insertContact = smallButton("加入", panel);
  updateContact = smallButton("更改", panel);
  deleteContact = smallButton("刪除", panel);
  // Narrower than the style's least button width when the screen is full,
  // so the amounts beside this panel keep room for their widest values.
  for (QPushButton* button : {insertContact, updateContact, deleteContact}) button->setMinimumWidth(56);
  // Right-aligned under the list, over the columns of the fields below.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {insertContact, updateContact, deleteContact}) buttons->addWidget(button);
  layout->addLayout(buttons, 2, 0, 1, 4);

  // The dates are shown, not edited: each picker is disabled and held to its size hint, so the
  // spare width of the panel does not widen it.
  auto pickerBox = [&] {
    auto* picker = new DatePicker(panel);
    picker->setEnabled(false);
    picker->setFixedWidth(picker->sizeHint().width());
    return picker;
  };
  auto place = [&](const char* label, QWidget* field, int row, int column, int span = 1) {
    auto* caption = plainLabel(QString::fromUtf8(label), panel);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(caption, row, column);
    layout->addWidget(field, row, column + 1, 1, span);
  };
  // One field a row: the panel stays narrow enough for the fields beside it
  // to show their widest values at 1024 pixels.
  place("建檔日期:", createDate = pickerBox(), 3, 0);
  place("更改日期:", lastUpdate = pickerBox(), 4, 0);
  place("更改時間:", updateTime = shownBox(panel, false), 5, 0);
  place("建檔員工:", createEmployee = shownBox(panel, false), 6, 0, 3);
  place("更改員工:", updateEmployee = shownBox(panel, false), 7, 0, 3);
  // Spare width goes to column 3, right of the fixed-width pickers.
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(1, 1);
}

// Adds four pages in the order of the Page enum, so eventsPage to mandatePage are the tab indexes
// the handlers compare against; a page added out of this order would send the deal lists to the
// wrong tab.
void TPropertyForm::buildTabs(QWidget* panel) {
  PageControl1 = new QTabWidget(panel);
  PageControl1->setFont(formFont(16, false));
  auto page = [&](const char* caption) {
    auto* widget = new QWidget(PageControl1);
    widget->setFont(formFont(16, false));
    PageControl1->addTab(widget, QString::fromUtf8(caption));
    return widget;
  };
  // The grid fills the page's width on the left; the buttons stack in a column on the right,
  // pushed to the top by the stretch.
  auto gridPage = [&](QWidget* widget, QTableWidget* grid, std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons) column->addWidget(button);
    column->addStretch(1);
    layout->addLayout(column);
  };

  QWidget* events = page("事項");
  // Five columns: a one-pixel ID, date, employee, summary and the zero-width stamp column that
  // newGrid hides.
  eventGrid = newGrid(events, {{"ID", 1}, {"日期", 96}, {"員工", 120}, {"摘要", 300}, {"T", 0}});
  eventGrid->horizontalHeader()->setStretchLastSection(false);
  // The summary takes the width there is (the hidden stamp column after it
  // is the header's last), so the list never scrolls sideways and a click on
  // a summary does not shift the dates out of sight.
  eventGrid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  insertEvent = smallButton("加入", events);
  updateEvent = smallButton("更改", events);
  deleteEvent = smallButton("刪除", events);
  gridPage(events, eventGrid, {insertEvent, updateEvent, deleteEvent});

  QWidget* sales = page("成交");
  // Six columns in the order DealColumn names them, from the ID to the agent; loadDealList and
  // addDealAtTop write exactly these six cells a row.
  historyGrid = newGrid(sales, {{"ID", 1}, {"日期", 96}, {"賣方", 100}, {"買方", 100}, {"成交 (萬)", 90}, {"地產", 100}});
  deleteHistory = smallButton("刪除", sales);
  viewHistory = smallButton("查看", sales);
  gridPage(sales, historyGrid, {viewHistory, deleteHistory});

  QWidget* rents = page("出租");
  // The same six columns as the sale list, with owner and tenant in the seller and buyer places.
  rentGrid = newGrid(rents, {{"ID", 1}, {"日期", 96}, {"業主", 100}, {"租客", 100}, {"租金 (千)", 90}, {"地產", 100}});
  deleteRent = smallButton("刪除", rents);
  viewRentButton = smallButton("查看", rents);
  gridPage(rents, rentGrid, {viewRentButton, deleteRent});

  QWidget* mandate = page("委託書");
  auto* mandateLayout = new QVBoxLayout(mandate);
  mandateLayout->setContentsMargins(4, 4, 4, 4);
  // The mandate page holds only this memo.
  mandateLayout->addWidget(book = new Big5Memo(mandate));
  book->setFont(formFont(16, false));

  // The two memos sit beside the tab widget, not on a page, so they show whichever tab is chosen.
  auto* memos = new QGridLayout;
  memos->setVerticalSpacing(2);
  memos->addWidget(plainLabel(QStringLiteral("備註:"), panel), 0, 0);
  memos->addWidget(remark = new Big5Memo(panel), 1, 0);
  memos->addWidget(plainLabel(QStringLiteral("業權負擔和改建事項:"), panel), 2, 0);
  memos->addWidget(liability = new Big5Memo(panel), 3, 0);

  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 4, 0, 0);
  // Tabs take three parts of the width, the memos two.
  layout->addWidget(PageControl1, 3);
  layout->addLayout(memos, 2);
}

void TPropertyForm::buildBottomPanel() {
  bottomPanel = new QWidget(this);
  bottomPanel->setFixedHeight(50);
  auto* layout = new QHBoxLayout(bottomPanel);
  layout->setContentsMargins(0, 6, 0, 6);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  saveAction->setToolTip(QStringLiteral("儲存資料"));
  cancelAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  previousAction = dialogAction(*this, QStringLiteral("上個 F5"), Qt::Key_F5);
  nextAction = dialogAction(*this, QStringLiteral("下個 F6"), Qt::Key_F6);

  layout->addWidget(helpButton = actionButton(helpAction, bottomPanel));
  layout->addWidget(addHistoryButton = smallButton("加入成交", bottomPanel));
  layout->addWidget(addRentButton = smallButton("加入出租", bottomPanel));
  layout->addWidget(toHistoryButton = smallButton("轉為成交", bottomPanel));
  layout->addWidget(toRentButton = smallButton("轉為出租", bottomPanel));
  layout->addWidget(previousButton = actionButton(previousAction, bottomPanel));
  layout->addWidget(nextButton = actionButton(nextAction, bottomPanel));
  previousButton->hide();
  nextButton->hide();
  // The selected event's summary, on a second line where it needs one.
  description = new TwoLineLabel(bottomPanel);
  layout->addWidget(plainLabel(QStringLiteral("摘要:"), bottomPanel));
  // Stretch 1: the summary takes the width between the deal buttons and save and cancel.
  layout->addWidget(description, 1);
  layout->addWidget(saveButton = actionButton(saveAction, bottomPanel));
  saveButton->setToolTip(saveAction->toolTip());
  layout->addWidget(cancelButton = actionButton(cancelAction, bottomPanel));
  // Runs last so it reaches every button on the panel, those made from actions too, and Enter in a
  // box cannot press save or cancel as a default button.
  for (QPushButton* button : bottomPanel->findChildren<QPushButton*>()) button->setAutoDefault(false);
}

// Chains 25 editable controls with 24 links, from the four lists through the flat's fields and the
// owner to the two memos; the read-only boxes and disabled pickers are left out.
void TPropertyForm::setTabOrder() {
  const QWidget* order[] = {category, type,  direction, detail,  floor,    unit,     ss,           area,
                            realArea, price, rent,      garden,  pool,     park,     hint,         key,
                            tax_id,   checkDate, check_id, ownerName, ownerAddress, ownerCompany, contact,
                            remark,   liability};
  // The test i + 1 < size stops at the last pair and, with the unsigned index, never wraps below
  // zero.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrderOf(*this, const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

// Runs after the build methods, which set every pointer used here.
void TPropertyForm::connectHandlers() {
  connect(saveAction, &QAction::triggered, this, &TPropertyForm::saveActionExecute);
  connect(cancelAction, &QAction::triggered, this, &TPropertyForm::cancelActionExecute);
  connect(helpAction, &QAction::triggered, this, &TPropertyForm::helpActionExecute);
  connect(previousAction, &QAction::triggered, this, &TPropertyForm::previousActionExecute);
  connect(nextAction, &QAction::triggered, this, &TPropertyForm::nextActionExecute);
  connect(searchAction, &QAction::triggered, this, &TPropertyForm::searchActionExecute);
  connect(mortgageButton, &QPushButton::clicked, this, &TPropertyForm::mortgageButtonClick);

  connect(insertContact, &QPushButton::clicked, this, &TPropertyForm::insertContactClick);
  connect(updateContact, &QPushButton::clicked, this, &TPropertyForm::updateContactClick);
  connect(deleteContact, &QPushButton::clicked, this, &TPropertyForm::deleteContactClick);
  // A double-click's row and column are dropped; the slot takes no arguments.
  connect(contactGrid, &QTableWidget::cellDoubleClicked, this, &TPropertyForm::updateContactClick);
  connect(insertEvent, &QPushButton::clicked, this, &TPropertyForm::insertEventClick);
  connect(updateEvent, &QPushButton::clicked, this, &TPropertyForm::updateEventClick);
  connect(deleteEvent, &QPushButton::clicked, this, &TPropertyForm::deleteEventClick);
  connect(eventGrid, &QTableWidget::cellDoubleClicked, this, &TPropertyForm::updateEventClick);
  // Of the signal's four arguments the lambda takes only the new current row.
  connect(eventGrid, &QTableWidget::currentCellChanged, this, [this](int row) { eventGridSelectCell(row); });

  connect(PageControl1, &QTabWidget::currentChanged, this, &TPropertyForm::PageControl1Change);
  connect(toHistoryButton, &QPushButton::clicked, this, &TPropertyForm::toHistoryButtonClick);
  connect(addHistoryButton, &QPushButton::clicked, this, &TPropertyForm::addHistoryButtonClick);
  connect(viewHistory, &QPushButton::clicked, this, &TPropertyForm::viewHistoryClick);
  connect(historyGrid, &QTableWidget::cellDoubleClicked, this, &TPropertyForm::viewHistoryClick);
  connect(deleteHistory, &QPushButton::clicked, this, &TPropertyForm::deleteHistoryClick);
  connect(toRentButton, &QPushButton::clicked, this, &TPropertyForm::toRentButtonClick);
  connect(addRentButton, &QPushButton::clicked, this, &TPropertyForm::addRentButtonClick);
  connect(viewRentButton, &QPushButton::clicked, this, &TPropertyForm::viewRentButtonClick);
  connect(rentGrid, &QTableWidget::cellDoubleClicked, this, &TPropertyForm::viewRentButtonClick);
  connect(deleteRent, &QPushButton::clicked, this, &TPropertyForm::deleteRentClick);

  // The filter below takes Enter from these six controls before they see it.
  for (QComboBox* list : {category, type, direction, detail}) list->installEventFilter(this);
  price->installEventFilter(this);
  rent->installEventFilter(this);
}

// Enter in the drop-down lists moves on (categoryKeyPress); in price and rent
// it moves on and works the average out again.
bool TPropertyForm::eventFilter(QObject* watched, QEvent* event) {
  // Any event but a key press, and any key but Return or Enter, goes on to QDialog's own filter.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int pressed = static_cast<QKeyEvent*>(event)->key();
  if (pressed != Qt::Key_Return && pressed != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  if (watched == price) {
    priceKeyPress();
  } else if (watched == rent) {
    rentKeyPress();
  } else {
    // The four lists: focus moves along the chain setTabOrder built, so Enter in detail lands in
    // floor.
    focusNextChild();
  }
  // The key is used up, so neither the control nor the dialog's default-button handling sees it.
  return true;
}

void TPropertyForm::keyPressEvent(QKeyEvent* event) {
  // A key the helper takes goes no further.
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

// Every rejection QDialog makes, the window's close button among them, runs the cancel handler
// instead of closing at once.
void TPropertyForm::reject() { cancelActionExecute(); }
