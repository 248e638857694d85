#include "client/print/ui/mortgage_grid_delegate.h"

#include <QPainter>

namespace {
const QColor bandColour(0xE6, 0xE6, 0xE6);
constexpr int rightInset = 5;
}  // namespace

void MortgageGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // The header is row 0, so the first data row is row 1: odd model rows are even rows.
  const bool banded = index.row() % 2 == 1;
  QColor fill = option.palette.color(QPalette::Base);
  if (selected) fill = option.palette.color(QPalette::Highlight);
  else if (banded) fill = bandColour;
  painter->save();
  painter->fillRect(option.rect, fill);
  painter->setPen(selected ? Qt::white : Qt::black);
  painter->setFont(option.font);
  painter->drawText(option.rect.adjusted(0, 0, -rightInset, 0), Qt::AlignRight | Qt::AlignVCenter,
                    index.data().toString());
  painter->restore();
}
