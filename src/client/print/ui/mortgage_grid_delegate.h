#pragma once
// Paints the mortgage table's cells: even rows banded grey, the selection
// highlighted in white text, every text right-aligned 5 pixels from the
// cell's right edge and centred vertically.
#include <QStyledItemDelegate>

class MortgageGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
