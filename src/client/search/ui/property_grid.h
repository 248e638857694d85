#pragma once
// What makes a table widget the property result grid of the main window (or,
// hidden, the grid of the user's selected rows): 16 columns with their
// captions and widths, column 0 the oid at 1 pixel, one row per row of a
// property list reply; the selected rows painted yellow and every second row
// in a band colour; the user's clicks and keys reported as signals. What they
// do is the search's business.
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/search/property_columns.h"

class QColor;
class QKeyEvent;
class QMouseEvent;
class QTableWidget;

class PropertyGrid : public QObject {
  Q_OBJECT

 public:
  // Sets the table up and stays attached to it (as its child).
  explicit PropertyGrid(QTableWidget& table);

  QTableWidget& table() const { return table_; }
  int rowCount() const;
  // Replaces the data rows (Big5 texts as the server sent them).
  void showRows(const std::vector<PropertyRow>& rows);
  // One data row's texts, Big5; rows count from 0.
  PropertyRow rowAt(int row) const;
  void setRowAt(int row, const PropertyRow& texts);
  void appendRow(const PropertyRow& texts);
  // The data row of a property, -1 when it is not shown.
  int rowOf(const std::string& oid) const;

  // Rows whose oid this says are selected are painted yellow.
  void setMarked(std::function<bool(const std::string& oid)> marked) { marked_ = std::move(marked); }
  bool isMarked(int row) const;

 signals:
  void rightClicked(int row);
  void headerClicked(int column);
  void rowDoubleClicked(int row);
  void enterPressed();
  void previousPageKey();
  void nextPageKey();
  // Up on the first row, Down on the last: the page should turn.
  void upOnFirstRow();
  void downOnLastRow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool mousePressed(QMouseEvent& event);
  bool headerPressed(QMouseEvent& event);
  bool keyPressed(QKeyEvent& event);

  const QString& shownText(const std::string& big5);
  int neededWidth(int column, const QString& text) const;
  void fitColumns();
  void widenForAmounts(int firstRow, int endRow);

  QTableWidget& table_;
  std::function<bool(const std::string&)> marked_;
  std::unordered_map<std::string, QString> shownTexts_;
};

// Colours of the grid as the agency's screens have them, written the Windows
// way with blue in the high byte (0x00BBGGRR).
namespace propertyGridColours {
QColor fromBgr(unsigned bgr);
inline constexpr unsigned selectedBgr = 65535;    // yellow
inline constexpr unsigned evenRowBgr = 16646054;  // red 166, green 255, blue 253
}  // namespace propertyGridColours
