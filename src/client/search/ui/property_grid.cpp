#include "client/search/ui/property_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "shared/ui/big5_text.h"
#include "shared/ui/form_building.h"
#include "shared/ui/row_grid.h"

QColor propertyGridColours::fromBgr(unsigned bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace {

constexpr int rowHeight = 18;
// The text size that suits a row of 18 pixels.
constexpr int textPixels = 13;
constexpr int leftMargin = 1;
constexpr int rightMargin = 5;
// Room beside a text for the grid line and rounding.
constexpr int textSlack = 2;
// A press this close to a header section's edge resizes rather than sorts.
constexpr int edgeGrip = 4;
// The oid column stays this narrow, its caption hidden.
constexpr int narrowColumn = 5;
constexpr int captionSlack = 10;

// Paints a cell: the current row in the highlight colour, selected rows
// yellow, even rows (the second, fourth ... data row) banded; numbers
// right-aligned.
class PropertyGridDelegate : public QStyledItemDelegate {
 public:
  explicit PropertyGridDelegate(PropertyGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QTableWidget& table = grid_.table();
    const int row = index.row();
    QColor text = Qt::black;
    QColor background;
    if (row == table.currentRow()) {
      background = table.palette().color(QPalette::Highlight);
      text = Qt::white;
    } else if (grid_.isMarked(row)) {
      background = propertyGridColours::fromBgr(propertyGridColours::selectedBgr);
    } else if (row % 2 == 1) {
      background = propertyGridColours::fromBgr(propertyGridColours::evenRowBgr);
    } else {
      background = table.palette().color(QPalette::Base);
    }
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    const QRect cell = option.rect;
    const int textHeight = option.fontMetrics.height();
    const int top = cell.top() + (cell.height() - textHeight) / 2;
    const bool number = index.column() >= firstNumberColumn;
    const QRect box = number ? QRect(cell.left(), top, cell.width() - rightMargin, textHeight)
                             : QRect(cell.left() + leftMargin, top, cell.width() - leftMargin, textHeight);
    // A text wider than its column (a long name, or any value in a column
    // the user narrowed) ends in "…" rather than losing characters unseen.
    const QString value = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, box.width());
    painter->drawText(box, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, value);
    painter->restore();
  }

 private:
  PropertyGrid& grid_;
};

}  // namespace

PropertyGrid::PropertyGrid(QTableWidget& table) : QObject(&table), table_(table) {
  table.setColumnCount(propertyColumnCount);
  table.setRowCount(0);
  QStringList captions;
  for (const PropertyColumn& column : propertyColumns) captions << QString::fromUtf8(column.caption);
  table.setHorizontalHeaderLabels(captions);
  QHeaderView& header = *table.horizontalHeader();
  header.setMinimumSectionSize(1);
  header.setSectionResizeMode(QHeaderView::Interactive);
  header.setSectionsClickable(false);  // presses are read in eventFilter
  header.setHighlightSections(false);
  table.setFont(formFont(textPixels, false));
  fitColumns();
  table.verticalHeader()->setMinimumSectionSize(rowHeight);
  setUpRowGrid(table, rowHeight);
  table.setItemDelegate(new PropertyGridDelegate(*this));
  // The whole row is repainted when the current row moves.
  connect(&table, &QTableWidget::currentCellChanged, this, [this] { table_.viewport()->update(); });
  table.installEventFilter(this);
  table.viewport()->installEventFilter(this);
  header.viewport()->installEventFilter(this);
}

int PropertyGrid::rowCount() const { return table_.rowCount(); }

int PropertyGrid::neededWidth(int column, const QString& text) const {
  const int margin = column < firstNumberColumn ? leftMargin : rightMargin;
  return table_.fontMetrics().horizontalAdvance(text) + margin + textSlack;
}

// Each column at least as wide as its caption and the widest value it is
// sized for, at the fonts in use.
void PropertyGrid::fitColumns() {
  const QFontMetrics captions = table_.horizontalHeader()->fontMetrics();
  for (int c = 0; c < propertyColumnCount; ++c) {
    const PropertyColumn& column = propertyColumns[static_cast<std::size_t>(c)];
    int width = column.width;
    if (width > narrowColumn) width = std::max(width, captions.horizontalAdvance(QString::fromUtf8(column.caption)) + captionSlack);
    if (column.widest) width = std::max(width, neededWidth(c, QString::fromUtf8(column.widest)));
    table_.setColumnWidth(c, width);
  }
}

// An amount is never cut: a page with a wider one widens its column.
void PropertyGrid::widenForAmounts(int firstRow, int endRow) {
  for (int c = firstNumberColumn; c < propertyColumnCount; ++c) {
    int width = table_.columnWidth(c);
    for (int r = firstRow; r < endRow; ++r)
      if (const QTableWidgetItem* cell = table_.item(r, c)) width = std::max(width, neededWidth(c, cell->text()));
    if (width != table_.columnWidth(c)) table_.setColumnWidth(c, width);
  }
}

// The cells of the page shown before are given the new texts rather than
// made again: a page turn then costs little more than the request.
void PropertyGrid::showRows(const std::vector<PropertyRow>& rows) {
  table_.setRowCount(static_cast<int>(rows.size()));
  {
    // One repaint for the page instead of a change signal per cell; nothing
    // listens to the cells' changes but the view.
    const QSignalBlocker quiet(table_.model());
    for (int r = 0; r < table_.rowCount(); ++r) setRowAt(r, rows[static_cast<std::size_t>(r)]);
  }
  table_.viewport()->update();
}

PropertyRow PropertyGrid::rowAt(int row) const {
  PropertyRow texts;
  for (int c = 0; c < propertyColumnCount; ++c)
    if (const QTableWidgetItem* cell = table_.item(row, c)) texts[static_cast<std::size_t>(c)] = toBig5(cell->text()).value_or(std::string());
  return texts;
}

// Names of districts, buildings, categories and types come again on every
// page: each is converted once.
const QString& PropertyGrid::shownText(const std::string& big5) {
  constexpr std::size_t keptTexts = 4096;
  if (shownTexts_.size() > keptTexts) shownTexts_.clear();
  auto [at, added] = shownTexts_.try_emplace(big5);
  if (added) at->second = fromBig5(big5);
  return at->second;
}

void PropertyGrid::setRowAt(int row, const PropertyRow& texts) {
  for (int c = 0; c < propertyColumnCount; ++c) {
    const QString& text = shownText(texts[static_cast<std::size_t>(c)]);
    if (QTableWidgetItem* cell = table_.item(row, c))
      cell->setText(text);
    else
      table_.setItem(row, c, new QTableWidgetItem(text));
  }
  widenForAmounts(row, row + 1);
}

void PropertyGrid::appendRow(const PropertyRow& texts) {
  table_.setRowCount(table_.rowCount() + 1);
  setRowAt(table_.rowCount() - 1, texts);
}

int PropertyGrid::rowOf(const std::string& oid) const {
  const QString wanted = QString::fromStdString(oid);
  for (int r = 0; r < table_.rowCount(); ++r)
    if (const QTableWidgetItem* cell = table_.item(r, 0); cell && cell->text() == wanted) return r;
  return -1;
}

bool PropertyGrid::isMarked(int row) const {
  const QTableWidgetItem* cell = table_.item(row, 0);
  return marked_ && cell && marked_(cell->text().toStdString());
}

bool PropertyGrid::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The type is tested first: while the table is being destroyed its
  // children still get events, and the table must not be asked anything.
  if (type == QEvent::MouseButtonPress && watched == table_.viewport())
    return mousePressed(static_cast<QMouseEvent&>(*event));
  if (type == QEvent::MouseButtonDblClick && watched == table_.viewport()) {
    const int row = table_.rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    if (row >= 0) emit rowDoubleClicked(row);
    return false;
  }
  if (type == QEvent::MouseButtonPress && watched == table_.horizontalHeader()->viewport())
    return headerPressed(static_cast<QMouseEvent&>(*event));
  if (type == QEvent::KeyPress && watched == &table_) return keyPressed(static_cast<QKeyEvent&>(*event));
  return QObject::eventFilter(watched, event);
}

// The right button toggles the selection of the data row under the mouse;
// below the last row it does nothing.
bool PropertyGrid::mousePressed(QMouseEvent& event) {
  if (event.button() != Qt::RightButton) return false;
  const int row = table_.rowAt(event.position().toPoint().y());
  if (row < 0) return true;
  table_.setCurrentCell(row, qMax(table_.currentColumn(), 0));
  emit rightClicked(row);
  return true;
}

// Any other button on a header sorts; the right button there does nothing.
bool PropertyGrid::headerPressed(QMouseEvent& event) {
  const QHeaderView& header = *table_.horizontalHeader();
  const QPoint at = event.position().toPoint();
  const int column = header.logicalIndexAt(at);
  const bool onEdge = header.logicalIndexAt(at + QPoint(edgeGrip, 0)) != column ||
                      header.logicalIndexAt(at - QPoint(edgeGrip, 0)) != column;
  if (event.button() == Qt::RightButton) return true;
  if (column >= 0 && !onEdge) emit headerClicked(column);
  return false;
}

bool PropertyGrid::keyPressed(QKeyEvent& event) {
  const bool plain = event.modifiers() == Qt::NoModifier || event.modifiers() == Qt::KeypadModifier;
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      emit previousPageKey();
      return true;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      emit nextPageKey();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit enterPressed();
      return true;
    case Qt::Key_Up:
      if (plain && table_.rowCount() > 0 && table_.currentRow() == 0) {
        emit upOnFirstRow();
        return true;
      }
      return false;
    case Qt::Key_Down:
      if (plain && table_.rowCount() > 0 && table_.currentRow() == table_.rowCount() - 1) {
        emit downOnLastRow();
        return true;
      }
      return false;
    default:
      return false;
  }
}
