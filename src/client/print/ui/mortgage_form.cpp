/*
 * Builds the mortgage calculator dialog: a row of price, loan ratio, loan amount and rate range
 * boxes with three action buttons, over a grid of instalments filled from mortgageTable. Enter in
 * the price, ratio or rate boxes derives the loan from the price, Enter in the loan box derives
 * the price, and F2 queries with the loan as typed. Each path validates through typedWhole and
 * typedQuery, which show a message and return nothing on refusal, before showTable refills the
 * grid. Printing hands a price line and the captured grid to a modal print preview.
 */
#include "client/print/ui/mortgage_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/print/mortgage_table.h"
#include "client/print/number_boxes.h"
#include "client/print/page_units.h"
#include "client/print/ui/mortgage_grid_delegate.h"
#include "client/print/ui/print_messages.h"
#include "client/print/ui/print_preview_form.h"
#include "shared/format/number_format.h"
#include "shared/ui/form_building.h"
#include "shared/ui/row_grid.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

constexpr int formPixelSize = 16;
constexpr int columnWidth = 100;
constexpr int rowHeight = 18;
constexpr int lastTextColumn = 6;

QLineEdit* numberEdit(const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(110);
  return edit;
}

// Reads the typed amount as a number and reformats it with formatAmount, so the printed line shows
// formatted figures rather than the raw text.
QString listAmount(const QString& text) {
  return QString::fromStdString(formatAmount(amountValue(text), true, -1));
}

// Every column counts, hidden or not, so the paper orientation follows the grid's full width.
int totalColumnWidth(const QTableWidget& grid) {
  int width = 0;
  for (int c = 0; c < grid.columnCount(); ++c) width += grid.columnWidth(c);
  return width;
}

}  // namespace

TMortgageForm::TMortgageForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("按揭計算機"));
  setFont(formFont(formPixelSize, false));
  resize(800, 600);
  buildControls();
  setWindowState(windowState() | Qt::WindowMaximized);
}

TMortgageForm::~TMortgageForm() = default;

void TMortgageForm::buildControls() {
  total = numberEdit(QStringLiteral("1000000"), this);
  rate = numberEdit(QStringLiteral("70"), this);
  rate->setFixedWidth(50);
  amount = numberEdit(QStringLiteral("700000"), this);
  from = numberEdit(QStringLiteral("4"), this);
  to = numberEdit(QStringLiteral("8"), this);
  from->setFixedWidth(50);
  to->setFixedWidth(50);
  queryAction = dialogAction(*this, QStringLiteral("查詢 F2"), QKeySequence(Qt::Key_F2));
  printAction = dialogAction(*this, QStringLiteral("列印 F11"), QKeySequence(Qt::Key_F11));
  closeAction = dialogAction(*this, QStringLiteral("關閉 Esc"), QKeySequence(Qt::Key_Escape));
  queryButton = actionButton(queryAction, this);
  printButton = actionButton(printAction, this);
  closeButton = actionButton(closeAction, this);

  auto* panel = new QHBoxLayout;
  panel->addWidget(plainLabel(QStringLiteral("樓價:"), this));
  panel->addWidget(total);
  panel->addWidget(plainLabel(QStringLiteral("借貸率:"), this));
  panel->addWidget(rate);
  panel->addWidget(plainLabel(QStringLiteral("% 或金額:"), this));
  panel->addWidget(amount);
  panel->addWidget(plainLabel(QStringLiteral("利率由:"), this));
  panel->addWidget(from);
  panel->addWidget(plainLabel(QStringLiteral("至"), this));
  panel->addWidget(to);
  panel->addWidget(plainLabel(QStringLiteral("厘"), this));
  panel->addStretch(1);
  // Enter in a box runs that box's handler alone: a default button would
  // run the query a second time and show a refusal twice.
  for (QPushButton* button : {queryButton, printButton, closeButton}) {
    button->setAutoDefault(false);
    panel->addWidget(button);
  }

  // One rate column plus one column per term. Header i is mortgageTermStepYears times i followed
  // by 年, so with a step of 5 the first three read 5年, 10年, 15年.
  grid = new QTableWidget(0, 1 + mortgageTermCount, this);
  QStringList headers{QStringLiteral("利率")};
  for (int i = 1; i <= mortgageTermCount; ++i)
    headers.append(QString::number(mortgageTermStepYears * i) + QStringLiteral("年"));
  grid->setHorizontalHeaderLabels(headers);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Columns stay resizable by the user; captureGrid later copies these widths, so a widened column
  // also prints wider.
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, columnWidth);
  grid->verticalHeader()->setMinimumSectionSize(rowHeight);
  setUpRowGrid(*grid, rowHeight);
  // The delegate is parented to the grid and is destroyed with it.
  grid->setItemDelegate(new MortgageGridDelegate(grid));

  auto* window = new QVBoxLayout(this);
  window->addLayout(panel);
  window->addWidget(grid, 1);

  connect(queryAction, &QAction::triggered, this, &TMortgageForm::queryActionExecute);
  connect(printAction, &QAction::triggered, this, &TMortgageForm::printActionExecute);
  connect(closeAction, &QAction::triggered, this, &TMortgageForm::closeActionExecute);
  // These four boxes share one handler, so Enter in a rate box also recomputes the loan from the
  // price before querying.
  for (QLineEdit* edit : {total, rate, from, to})
    connect(edit, &QLineEdit::returnPressed, this, &TMortgageForm::totalKeyPress);
  connect(amount, &QLineEdit::returnPressed, this, &TMortgageForm::amountKeyPress);
}

std::optional<TMortgageForm::Query> TMortgageForm::typedQuery(const QString& loanText) {
  // Shows the refusal and yields an empty optional. Every check below returns through it, so only
  // the first failing box is reported.
  const auto refuse = [this](const QString& message) {
    showInfo(message, this);
    return std::nullopt;
  };
  const std::optional<double> a = decimalNumber(from->text());
  if (!a) return refuse(printMessage::notANumber(from->text()));
  const std::optional<double> b = decimalNumber(to->text());
  if (!b) return refuse(printMessage::notANumber(to->text()));
  // The negated comparison also refuses a value that compares false with everything, such as NaN.
  if (!(*a > smallestMortgageRate)) return refuse(printMessage::rateWrong(from->text()));
  const std::optional<double> loan = decimalNumber(loanText);
  if (!loan) return refuse(printMessage::notANumber(loanText));
  // The range's row count is checked before any table is built, so no table larger than
  // largestMortgageTable rows is ever computed.
  if (mortgageRowCount(*a, *b) > largestMortgageTable) return refuse(printMessage::rateRangeTooWide);
  return Query{*a, *b, *loan};
}

std::optional<int> TMortgageForm::typedWhole(const QLineEdit& box) {
  const std::optional<int> value = wholeNumber(box.text());
  if (!value) showInfo(printMessage::notANumber(box.text()), this);
  return value;
}

void TMortgageForm::showTable(const Query& query) {
  // Emptying the grid first means no cell from the previous query survives into the new table.
  grid->setRowCount(0);
  const std::vector<MortgageRow> rows = mortgageTable(query.loan, query.fromPercent, query.toPercent);
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < grid->rowCount(); ++r) {
    const MortgageRow& row = rows[static_cast<std::size_t>(r)];
    grid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.rate)));
    for (int i = 0; i < mortgageTermCount; ++i)
      grid->setItem(r, i + 1, new QTableWidgetItem(QString::fromStdString(row.instalments[static_cast<std::size_t>(i)])));
  }
}

void TMortgageForm::queryActionExecute() {
  if (const std::optional<Query> query = typedQuery(amount->text())) showTable(*query);
}

void TMortgageForm::totalKeyPress() {
  // typedWhole has already shown the refusal when a box does not read as a whole number, so these
  // returns stay silent.
  const std::optional<int> t = typedWhole(*total);
  if (!t) return;
  const std::optional<int> r = typedWhole(*rate);
  if (!r) return;
  // The derived loan is validated as the query's loan before it is written back, so a refused
  // query leaves the amount box unchanged.
  const QString loan = QString::number(loanFromTotal(*t, *r));
  if (const std::optional<Query> query = typedQuery(loan)) {
    amount->setText(loan);
    showTable(*query);
  }
}

void TMortgageForm::amountKeyPress() {
  const std::optional<int> a = typedWhole(*amount);
  if (!a) return;
  const std::optional<int> r = typedWhole(*rate);
  if (!r) return;
  // An empty result means the price cannot be derived from this ratio, reported as a zero ratio.
  const std::optional<std::int64_t> t = totalFromLoan(*a, *r);
  if (!t) {
    showInfo(printMessage::loanRateZero, this);
    return;
  }
  // The loan as typed drives the query; the price box changes only when the query is accepted.
  if (const std::optional<Query> query = typedQuery(amount->text())) {
    total->setText(QString::number(*t));
    showTable(*query);
  }
}

void TMortgageForm::printActionExecute() {
  TPrintPreviewForm preview(this);
  // Landscape is chosen when needsLandscape finds the grid's summed width too wide for portrait.
  preview.setOrientation(needsLandscape(totalColumnWidth(*grid)) ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
  preview.printTitle(printHeading_, windowTitle(), QString());
  // Positions are in page units; the grid starts 30 units below the price line (150 minus 120).
  preview.printText(50, 120, QStringLiteral("樓價: ") + listAmount(total->text()) +
                                 QStringLiteral("   貸款: ") + listAmount(amount->text()));
  preview.printGrid(50, 150, *grid, lastTextColumn);
  // The preview is a local object, so this returns only after its modal run ends, and it is
  // destroyed here.
  execModal(preview);
}

// Both the close action (Esc) and the window's own close end the dialog with the cancel result.
void TMortgageForm::closeActionExecute() { done(ModalResult::cancel); }

void TMortgageForm::reject() { done(ModalResult::cancel); }

void TMortgageForm::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}
