/*
 * Runs the print preview dialog: callers add title, text, grid and control steps to a recipe, and
 * the dialog lays these out into pages for the chosen paper. It shows one page at a time, prints a
 * page range to a printer or a PDF file, and exports the last printed grid to a file. Every change
 * to the recipe, paper, orientation or footer marks the layout stale, and pages() rebuilds it on
 * its next read and points the page view at the current page. Showing the dialog counts the pages
 * and jumps to the first one.
 */
#include "client/print/ui/print_preview_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "client/print/export_file.h"
#include "client/print/number_boxes.h"
#include "client/print/page_printing.h"
#include "client/print/report_layout.h"
#include "client/print/ui/form_capture.h"
#include "client/print/ui/grid_capture.h"
#include "client/print/ui/page_view.h"
#include "client/print/ui/print_messages.h"
#include "client/print/ui/save_file_dialog.h"
#include "client/print/zoom.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"

namespace {

constexpr int formPixelSize = 20;
constexpr int statusPanelWidth = 100;
// Read-only paper boxes look silver and editable ones white; showPaperBoxes switches between the
// two.
const QString silverBox = QStringLiteral("background-color: rgb(192, 192, 192);");
const QString whiteBox = QStringLiteral("background-color: white;");
// The chosen file's name, not the filter picked, later decides the format through exportFormatFor.
const QString exportFilter = QStringLiteral(
    "Excel File (*.xls);;Comma 分隔檔案 (*.csv);;HTML (*.htm);;DOC (*.doc)");

// Enter in a page or paper box must not also press the first button of
// the window (最前, undoing a page jump), as a dialog's buttons do by default.
QPushButton* button(const QString& caption, QWidget* parent) {
  auto* created = new QPushButton(caption, parent);
  created->setFont(buttonFont());
  created->setAutoDefault(false);
  return created;
}

QLineEdit* numberBox(const QString& text, int width, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setFixedWidth(width);
  return box;
}

// Tall buttons at the right of the panel.
QPushButton* tallButton(const QString& caption, QWidget* parent) {
  QPushButton* created = button(caption, parent);
  created->setMinimumHeight(72);
  created->setMinimumWidth(72);
  return created;
}

void openWithShell(const QString& fileName) {
  // Opening a local file URL hands it to the desktop's default application for its type.
  QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

}  // namespace

// Paper starts as the listed size at a4PaperIndex in portrait, matching the paper box's first
// selection and its 297 by 210 millimetre boxes. openExportedFile starts as openWithShell.
TPrintPreviewForm::TPrintPreviewForm(QWidget* owner)
    : QDialog(owner), openExportedFile(openWithShell),
      paper_{*listedPaperSize(a4PaperIndex), QPageLayout::Portrait} {
  setWindowTitle(QStringLiteral("列印報表"));
  setFont(formFont(formPixelSize, false));
  // 1024 x 768 with its frame: the title bar's height comes off the inside.
  resize(1024, 740);
  // Every preview opens maximised, a list's without a heading too.
  setWindowState(windowState() | Qt::WindowMaximized);
  // buildControls must run first, because fillPrinters fills the printer box that it creates.
  buildControls();
  fillPrinters();
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

// Added as the last printer entry; choosing it prints to a PDF file instead of a device.
QString TPrintPreviewForm::pdfPrinterName() { return QStringLiteral("PDF 檔案"); }

void TPrintPreviewForm::buildControls() {
  auto* rows = new QVBoxLayout;
  rows->addWidget(buildPagingRow());
  rows->addWidget(buildPrinterRow());
  rows->addWidget(buildPaperRow());

  printButton = tallButton(QStringLiteral("列印"), this);
  exportButton = tallButton(QStringLiteral("輸出"), this);
  // Button1 only shows NoAction; the button and Esc both close the dialog through NoActionExecute.
  NoAction = dialogAction(*this, QStringLiteral("關閉 Esc"), QKeySequence(Qt::Key_Escape));
  Button1 = actionButton(NoAction, this);
  Button1->setAutoDefault(false);
  Button1->setMinimumSize(72, 72);
  auto* panel = new QHBoxLayout;
  panel->addLayout(rows, 1);
  panel->addWidget(printButton);
  panel->addWidget(exportButton);
  panel->addWidget(Button1);

  GmPreview1 = new PageView(this);
  previewArea = new QScrollArea(this);
  previewArea->setWidget(GmPreview1);
  previewArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  previewArea->setBackgroundRole(QPalette::Dark);

  StatusBar1 = new QStatusBar(this);
  // Two fixed-width panels, the total page count and then the current page number.
  pageCountPanel = new QLabel(StatusBar1);
  currentPagePanel = new QLabel(StatusBar1);
  pageCountPanel->setFixedWidth(statusPanelWidth);
  currentPagePanel->setFixedWidth(statusPanelWidth);
  StatusBar1->addWidget(pageCountPanel);
  StatusBar1->addWidget(currentPagePanel);
  StatusBar1->setSizeGripEnabled(false);

  auto* window = new QVBoxLayout(this);
  window->addLayout(panel);
  window->addWidget(previewArea, 1);
  window->addWidget(StatusBar1);

  connect(printButton, &QPushButton::clicked, this, &TPrintPreviewForm::printButtonClick);
  connect(exportButton, &QPushButton::clicked, this, &TPrintPreviewForm::exportButtonClick);
  connect(NoAction, &QAction::triggered, this, &TPrintPreviewForm::NoActionExecute);
}

QWidget* TPrintPreviewForm::buildPagingRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  uFirst = button(QStringLiteral("最前"), row);
  uPrevious = button(QStringLiteral("前頁"), row);
  uNext = button(QStringLiteral("後頁"), row);
  uLast = button(QStringLiteral("最後"), row);
  zoomIn = button(QStringLiteral("放大T"), row);
  zoomOut = button(QStringLiteral("縮小"), row);
  printCurrentButton = button(QStringLiteral("列印此頁"), row);
  uFirst->setToolTip(QStringLiteral("最前一頁"));
  uPrevious->setToolTip(QStringLiteral("前一頁"));
  uNext->setToolTip(QStringLiteral("後一頁"));
  uLast->setToolTip(QStringLiteral("最後一頁"));
  // Paging buttons start disabled; updatePagingButtons enables them once a page is shown.
  for (QPushButton* b : {uFirst, uPrevious, uNext, uLast}) {
    b->setEnabled(false);
    layout->addWidget(b);
  }
  for (QPushButton* b : {zoomIn, zoomOut, printCurrentButton}) layout->addWidget(b);
  layout->addStretch(1);
  connect(uFirst, &QPushButton::clicked, this, &TPrintPreviewForm::uFirstClick);
  connect(uPrevious, &QPushButton::clicked, this, &TPrintPreviewForm::uPreviousClick);
  connect(uNext, &QPushButton::clicked, this, &TPrintPreviewForm::uNextClick);
  connect(uLast, &QPushButton::clicked, this, &TPrintPreviewForm::uLastClick);
  connect(zoomIn, &QPushButton::clicked, this, &TPrintPreviewForm::zoomInClick);
  connect(zoomOut, &QPushButton::clicked, this, &TPrintPreviewForm::zoomOutClick);
  connect(printCurrentButton, &QPushButton::clicked, this, &TPrintPreviewForm::printCurrentButtonClick);
  return row;
}

QWidget* TPrintPreviewForm::buildPrinterRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  printer = new QComboBox(row);
  printer->setMinimumWidth(320);
  fromPage = numberBox(QStringLiteral("1"), 60, row);
  toPage = numberBox(QStringLiteral("1"), 60, row);
  layout->addWidget(plainLabel(QStringLiteral("列印機:"), row));
  layout->addWidget(printer);
  layout->addSpacing(20);
  layout->addWidget(plainLabel(QStringLiteral("頁數由:"), row));
  layout->addWidget(fromPage);
  layout->addWidget(plainLabel(QStringLiteral("至"), row));
  layout->addWidget(toPage);
  layout->addStretch(1);
  // Only the first page box jumps on Enter; toPage is read only when printing.
  connect(fromPage, &QLineEdit::returnPressed, this, &TPrintPreviewForm::fromPageKeyPress);
  return row;
}

QWidget* TPrintPreviewForm::buildPaperRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  pageSize = new QComboBox(row);
  // The box's index is what gets compared with customPaperIndex and passed to listedPaperSize, so
  // the item order follows paperNames.
  pageSize->addItems(paperNames());
  pageSize->setCurrentIndex(a4PaperIndex);
  pageHeight = numberBox(QStringLiteral("297"), 80, row);
  pageWidth = numberBox(QStringLiteral("210"), 80, row);
  printFooter = new QCheckBox(QStringLiteral("列印日期"), row);
  // The check box stays hidden until showEvent shows it, and only when setPageFooter turned the
  // footer on.
  printFooter->hide();
  // The boxes start read-only because the selected A4 entry is a listed size.
  showPaperBoxes(false);
  layout->addWidget(plainLabel(QStringLiteral("紙張:"), row));
  layout->addWidget(pageSize);
  layout->addSpacing(20);
  layout->addWidget(plainLabel(QStringLiteral("高度:"), row));
  layout->addWidget(pageHeight);
  layout->addWidget(plainLabel(QStringLiteral("(mm)"), row));
  layout->addWidget(plainLabel(QStringLiteral("寬度:"), row));
  layout->addWidget(pageWidth);
  layout->addWidget(plainLabel(QStringLiteral("(mm)"), row));
  layout->addSpacing(20);
  layout->addWidget(printFooter);
  layout->addStretch(1);
  // activated fires only on a user choice, so the setCurrentIndex above applies no paper.
  connect(pageSize, &QComboBox::activated, this, &TPrintPreviewForm::pageSizeChange);
  connect(pageHeight, &QLineEdit::returnPressed, this, &TPrintPreviewForm::pageHeightKeyPress);
  // Both size boxes share the handler, which reads them together.
  connect(pageWidth, &QLineEdit::returnPressed, this, &TPrintPreviewForm::pageHeightKeyPress);
  connect(printFooter, &QCheckBox::clicked, this, &TPrintPreviewForm::printFooterClick);
  return row;
}

void TPrintPreviewForm::fillPrinters() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  printer->addItems(names);
  printer->addItem(pdfPrinterName());
  const int current = names.indexOf(QPrinterInfo::defaultPrinterName());
  // The default printer is selected when it is listed, otherwise the first entry, which is the PDF
  // entry when no printer is installed.
  printer->setCurrentIndex(current >= 0 ? current : 0);
}

// --- Drawing the report -------------------------------------------------

void TPrintPreviewForm::setOrientation(QPageLayout::Orientation orientation) {
  paper_.orientation = orientation;
  invalidateLayout();
}

void TPrintPreviewForm::printTitle(const QString& title, const QString& subtitle, const QString& third) {
  addStep(TitleStep{title, subtitle, third});
}

void TPrintPreviewForm::printGrid(int x, int y, const QTableWidget& grid, int lastText) {
  printGrid(x, y, captureGrid(grid), lastText);
}

void TPrintPreviewForm::printGrid(int x, int y, GridSnapshot grid, int lastText) {
  // The resolved value is kept, so later printControls steps use the same last text column.
  lastTextColumn = resolvedLastTextColumn(grid, lastText);
  addStep(GridStep{QPointF(x, y), std::move(grid), lastTextColumn});
}

void TPrintPreviewForm::printControls(const QWidget& container, int x, int y, bool byComponents) {
  addStep(ControlsStep{QPointF(x, y), captureControls(container, byComponents), lastTextColumn});
}

void TPrintPreviewForm::printText(int x, int y, const QString& text) {
  addStep(TextStep{QPointF(x, y), text});
}

void TPrintPreviewForm::addStep(PrintStep step) {
  recipe_.steps.push_back(std::move(step));
  invalidateLayout();
}

void TPrintPreviewForm::invalidateLayout() {
  pagesValid_ = false;
  // While the dialog is hidden only the flag changes, so adding many steps before showing lays the
  // report out once.
  if (isVisible()) showCurrentPage();
}

const std::vector<Page>& TPrintPreviewForm::pages() {
  if (!pagesValid_) {
    // The footer's date is taken at layout time, so each relayout stamps the current moment.
    const PageFooter footer{footerShown_, footerWithDate_, QDateTime::currentDateTime()};
    pages_ = layOutReport(recipe_, paper_.pageUnits(), footer);
    pagesValid_ = true;
    // The view never keeps a page of the layout just replaced.
    currentPage_ = std::clamp(currentPage_, 0, static_cast<int>(pages_.size()) - 1);
    GmPreview1->showPage(&pages_[static_cast<std::size_t>(currentPage_)], paper_.pageUnits());
  }
  return pages_;
}

int TPrintPreviewForm::pageCount() { return static_cast<int>(pages().size()); }

// --- Showing and paging ------------------------------------------------

void TPrintPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!(windowState() & Qt::WindowMaximized)) centreOnScreen(*this);
  // pageCount() lays the report out here on first use, so every step added before showing is
  // counted.
  pageCountPanel->setText(QStringLiteral("總 %1 頁").arg(pageCount()));
  toPage->setText(QString::number(pageCount()));
  // uFirstClick also refreshes the view, the current page panel and the paging buttons.
  uFirstClick();
  // Export is offered only when some step printed a grid.
  exportButton->setVisible(hasPrintedGrid());
  printFooter->setVisible(footerShown_);
  printFooter->setChecked(footerShown_);
}

void TPrintPreviewForm::goToPage(int index) {
  // Out-of-range requests are clamped: previous on page 0 stays on page 0, and next on the last
  // page stays there.
  currentPage_ = std::clamp(index, 0, pageCount() - 1);
  showCurrentPage();
  updatePagingButtons();
}

void TPrintPreviewForm::showCurrentPage() {
  // pageCount() rebuilds stale pages first, so pages_ is current before it is indexed below.
  currentPage_ = std::clamp(currentPage_, 0, pageCount() - 1);
  GmPreview1->showPage(&pages_[static_cast<std::size_t>(currentPage_)], paper_.pageUnits());
  currentPagePanel->setText(QStringLiteral("第 %1 頁").arg(currentPage()));
}

void TPrintPreviewForm::updatePagingButtons() {
  const bool notFirst = currentPage_ > 0;
  // With one page both flags are false, so all four paging buttons stay disabled.
  const bool notLast = currentPage_ < pageCount() - 1;
  uFirst->setEnabled(notFirst);
  uPrevious->setEnabled(notFirst);
  uNext->setEnabled(notLast);
  uLast->setEnabled(notLast);
}

void TPrintPreviewForm::uFirstClick() { goToPage(0); }
void TPrintPreviewForm::uPreviousClick() { goToPage(currentPage_ - 1); }
void TPrintPreviewForm::uNextClick() { goToPage(currentPage_ + 1); }
void TPrintPreviewForm::uLastClick() { goToPage(pageCount() - 1); }

void TPrintPreviewForm::fromPageKeyPress() {
  const std::optional<int> page = wholeNumber(fromPage->text());
  // Text that is not a whole number is ignored without a message, unlike the refusals below.
  if (!page) return;
  if (*page <= 0) {
    showInfo(printMessage::pageBelowZero, this);
  } else if (*page > pageCount()) {
    showInfo(printMessage::pageBeyondTotal, this);
  } else {
    goToPage(*page - 1);
    return;
  }
  fromPage->selectAll();  // the next number typed replaces the refused one
}

// The next zoom step is computed from the view's current zoom; the view resizes itself to match.
void TPrintPreviewForm::zoomInClick() { GmPreview1->setZoom(zoomedIn(GmPreview1->zoom())); }
void TPrintPreviewForm::zoomOutClick() { GmPreview1->setZoom(zoomedOut(GmPreview1->zoom())); }

// --- Paper -------------------------------------------------------------

void TPrintPreviewForm::showPaperBoxes(bool custom) {
  for (QLineEdit* box : {pageHeight, pageWidth}) {
    box->setReadOnly(!custom);
    // Custom size: editable and white; listed size: read-only and silver.
    restyleKeepingFont(*box, custom ? whiteBox : silverBox);
  }
}

void TPrintPreviewForm::applyPaper(QSizeF millimetres) {
  paper_.millimetres = millimetres;
  invalidateLayout();
  // The counts are refreshed at once, which lays out the new pages even while the dialog is
  // hidden.
  pageCountPanel->setText(QStringLiteral("總 %1 頁").arg(pageCount()));
  toPage->setText(QString::number(pageCount()));
  // A hidden preview is reset to the first page by showEvent; a visible one keeps its page,
  // clamped if the page count dropped.
  if (isVisible()) goToPage(currentPage_);
}

void TPrintPreviewForm::pageSizeChange() {
  const int index = pageSize->currentIndex();
  // Choosing the custom entry unlocks the boxes, and applies them only when they already read as a
  // valid size; otherwise nothing is said.
  if (index == customPaperIndex) {
    showPaperBoxes(true);
    if (const std::optional<QSizeF> custom = customPaperSize(pageHeight->text(), pageWidth->text()))
      applyPaper(*custom);
    return;
  }
  const std::optional<QSizeF> listed = listedPaperSize(index);
  // An index with no listed size leaves paper and boxes as they were.
  if (!listed) return;
  showPaperBoxes(false);
  // Listed sizes are written into the boxes, so switching to custom starts from the last listed
  // size.
  pageHeight->setText(millimetreText(listed->height()));
  pageWidth->setText(millimetreText(listed->width()));
  applyPaper(*listed);
}

void TPrintPreviewForm::pageHeightKeyPress() {
  // Enter changes paper only while the custom entry is selected; with a listed size the boxes are
  // read-only.
  if (pageSize->currentIndex() != customPaperIndex) return;
  const std::optional<QSizeF> custom = customPaperSize(pageHeight->text(), pageWidth->text());
  if (!custom) {
    showInfo(printMessage::paperSizeWrong, this);
    // The size typed replaces the refused one.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) box->selectAll();
    return;
  }
  applyPaper(*custom);
}

void TPrintPreviewForm::setPageFooter(bool shown) {
  footerShown_ = shown;
  // Turning the footer on also turns its date on; the check box can then drop only the date.
  footerWithDate_ = shown;
  invalidateLayout();
}

void TPrintPreviewForm::printFooterClick() {
  // Only the date follows the check box; whether a footer prints stays as setPageFooter set it.
  footerWithDate_ = printFooter->isChecked();
  invalidateLayout();
}

// --- Printing -------------------------------------------------------------

void TPrintPreviewForm::printButtonClick() {
  // Both page boxes are read against the page count; an empty result refuses the range with a
  // message.
  const std::optional<PageRange> range = clampedPageRange(fromPage->text(), toPage->text(), pageCount());
  if (!range) {
    showInfo(printMessage::pageRangeWrong, this);
    return;
  }
  printRange(*range);
}

// Prints only the page on view, as a one-page range.
void TPrintPreviewForm::printCurrentButtonClick() { printRange({currentPage(), currentPage()}); }

void TPrintPreviewForm::printRange(PageRange range) {
  // A false result from printInto is the only failure reported.
  if (!printInto(printer->currentText(), range)) showInfo(printMessage::cannotPrint, this);
}

bool TPrintPreviewForm::printInto(const QString& printerName, PageRange range) {
  if (printerName == pdfPrinterName()) {
    const QString fileName = askSaveFileName(this, QStringLiteral("列印到 PDF 檔案"),
                                             QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // A cancelled save dialog gives an empty name, which counts as success, so no failure message
    // follows.
    return fileName.isEmpty() || printPagesToPdf(fileName, paper_, pages(), range);
  }
  // HighResolution makes the device draw at the printer's own resolution.
  QPrinter device(QPrinter::HighResolution);
  device.setPrinterName(printerName);
  return printPages(device, paper_, pages(), range);
}

// --- Export ----------------------------------------------------------------

void TPrintPreviewForm::exportButtonClick() {
  const PrintedGrid printed = lastPrintedGrid(recipe_);
  // Without any printed grid in the recipe there is nothing to export.
  if (!printed.grid) {
    showInfo(printMessage::unavailable, this);
    return;
  }
  const QString fileName = askSaveFileName(this, QStringLiteral("輸出"), exportFilter, QStringLiteral("xls"));
  if (fileName.isEmpty()) return;
  // The format comes from the chosen file name; a name with no matching format is refused.
  const std::optional<ExportFormat> format = exportFormatFor(fileName);
  if (!format) {
    showInfo(printMessage::unavailable, this);
    return;
  }
  // An existing file is replaced only after a yes.
  if (QFileInfo::exists(fileName) && !confirmYesNo(printMessage::askReplaceFile, this)) return;

  const TitleStep heading = lastTitle(recipe_);
  const ExportTable table = buildExportTable(heading, *printed.grid, printed.lastTextColumn);
  // The wait cursor covers only the write and is restored whether or not the write succeeded.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The file's title falls back to the window title when the last title step's title is empty.
  const bool written = writeExportFile(fileName, *format, table, heading.title.isEmpty() ? windowTitle() : heading.title);
  QGuiApplication::restoreOverrideCursor();
  if (!written) {
    showInfo(printMessage::cannotExportTo(fileName), this);
    return;
  }
  const QString question =
      QStringLiteral("%1 個資料已成功輸出到%2, 開啟嗎?").arg(table.dataRowCount).arg(fileName);
  // When openExportedFile is empty the file is written but never opened.
  if (confirmYesNo(question, this) && openExportedFile) openExportedFile(fileName);
}

// --- Closing ----------------------------------------------------------------

void TPrintPreviewForm::NoActionExecute() { done(ModalResult::cancel); }

// Closing the window ends the dialog with the same cancel result as NoAction.
void TPrintPreviewForm::reject() { done(ModalResult::cancel); }

void TPrintPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}
