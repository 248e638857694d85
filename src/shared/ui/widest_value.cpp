/*
 * Raises a combo box's or line edit's minimum width to fit a given text in its current font, never
 * lowering a minimum already set. For the combo box the style grows the text size into the whole
 * control, arrow and frame included. For the line edit, frame, inner margin, text margins and
 * contents margins are added by hand.
 */
#include "shared/ui/widest_value.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Room a line edit keeps inside its frame on each side.
constexpr int innerMargin = 2;
// Rounding of the text's width.
constexpr int slack = 2;

}  // namespace

void fitListToValue(QComboBox& list, const QString& widest) {
  QStyleOptionComboBox option;
  option.initFrom(&list);
  option.editable = list.isEditable();
  // Measured width plus 2 px slack, at the font's line height, is the contents size the style
  // expands.
  const QSize text(list.fontMetrics().horizontalAdvance(widest) + slack, list.fontMetrics().height());
  const QSize whole = list.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &list);
  list.setMinimumWidth(std::max(list.minimumWidth(), whole.width()));
}

void fitBoxToValue(QLineEdit& box, const QString& widest) {
  const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
  const QMargins margins = box.textMargins() + box.contentsMargins();
  // E.g. text 100 px, frame 1, no margins: 100 + 2*(2+1) + 0 + 0 + 2 = 108.
  const int width = box.fontMetrics().horizontalAdvance(widest) + 2 * (innerMargin + frame) + margins.left() +
                    margins.right() + slack;
  box.setMinimumWidth(std::max(box.minimumWidth(), width));
}
