#pragma once
// The print preview "列印報表": every client window prints through it. The
// window creates it, sets the orientation, optionally prints a heading,
// then one grid or a form's controls (and maybe a text of its own), and
// shows it modally with execModal:
//
//   TPrintPreviewForm preview(this);
//   preview.setOrientation(QPageLayout::Landscape);
//   preview.printTitle(printHeading, windowTitle(), QString());
//   preview.printGrid(50, 130, *grid, 6);
//   execModal(preview);
//
// The preview keeps a snapshot of what it was given, so the report is laid
// out again when the user picks another paper. In the preview the user
// pages, zooms, prints all pages, a range or the current page on a printer
// or into a PDF file, and exports a printed grid to a workbook, a CSV file,
// a web page or a document.
#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <vector>

#include "client/print/page.h"
#include "client/print/page_range.h"
#include "client/print/paper.h"
#include "client/print/print_recipe.h"

class PageView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableWidget;

class TPrintPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintPreviewForm(QWidget* owner);
  ~TPrintPreviewForm() override;

  // --- What a printing window calls, in this order ---------------------
  void setOrientation(QPageLayout::Orientation orientation);
  // Up to three centred heading lines and two rules under them.
  void printTitle(const QString& title, const QString& subtitle, const QString& third);
  // The grid at (x, y) in page units (96 to the inch), at its own column
  // widths; a first column narrower than 5 (the oid) is left out. Columns
  // after `lastTextColumn` are numbers (right-aligned, exported as
  // numbers); -1: every column is text.
  void printGrid(int x, int y, const QTableWidget& grid, int lastTextColumn);
  void printGrid(int x, int y, GridSnapshot grid, int lastTextColumn);
  // The container's controls as they stand, at (x, y). Set lastTextColumn
  // first when the form holds a grid.
  void printControls(const QWidget& container, int x, int y, bool byComponents);
  // One line of text at (x, y) on the current page, in the heading's last font.
  void printText(int x, int y, const QString& text);

  // Columns after it are numbers, for grids printed by printControls.
  int lastTextColumn = -1;

  // --- State, for callers and tests ------------------------------------
  int pageCount();
  int currentPage() const { return currentPage_ + 1; }
  const std::vector<Page>& pages();
  const Paper& paper() const { return paper_; }
  bool hasPrintedGrid() const { return lastPrintedGrid(recipe_).grid != nullptr; }
  // How an exported file is opened when the user asks (the shell); tests
  // put their own here.
  std::function<void(const QString&)> openExportedFile;
  // The entry of `printer` that prints into a PDF file.
  static QString pdfPrinterName();

  // --- Controls ---------------------------------------------------------
  QPushButton* uFirst;
  QPushButton* uPrevious;
  QPushButton* uNext;
  QPushButton* uLast;
  QPushButton* zoomIn;
  QPushButton* zoomOut;
  QPushButton* printCurrentButton;
  QComboBox* printer;
  QLineEdit* fromPage;
  QLineEdit* toPage;
  QComboBox* pageSize;
  QLineEdit* pageHeight;
  QLineEdit* pageWidth;
  QCheckBox* printFooter;
  QPushButton* printButton;
  QPushButton* exportButton;
  QPushButton* Button1;
  QAction* NoAction;
  QStatusBar* StatusBar1;
  QLabel* pageCountPanel;
  QLabel* currentPagePanel;
  QScrollArea* previewArea;
  PageView* GmPreview1;

  // --- Handlers ----------------------------------------------------------
  void uFirstClick();
  void uPreviousClick();
  void uNextClick();
  void uLastClick();
  void zoomInClick();
  void zoomOutClick();
  void fromPageKeyPress();
  void printButtonClick();
  void printCurrentButtonClick();
  void pageSizeChange();
  void pageHeightKeyPress();
  void printFooterClick();
  void exportButtonClick();
  void NoActionExecute();

  // Whether the pages carry a footer; no printing window asks for one.
  void setPageFooter(bool shown);

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter on a focused button presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  QWidget* buildPagingRow();
  QWidget* buildPrinterRow();
  QWidget* buildPaperRow();
  void fillPrinters();
  void addStep(PrintStep step);
  void invalidateLayout();
  void goToPage(int index);
  void showCurrentPage();
  void updatePagingButtons();
  void showPaperBoxes(bool custom);
  void applyPaper(QSizeF millimetres);
  void printRange(PageRange range);
  bool printInto(const QString& printerName, PageRange range);

  PrintRecipe recipe_;
  Paper paper_;
  bool footerShown_ = false;
  bool footerWithDate_ = false;
  std::vector<Page> pages_;
  bool pagesValid_ = false;
  int currentPage_ = 0;
};
