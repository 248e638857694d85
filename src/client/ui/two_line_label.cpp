#include "client/ui/two_line_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {
constexpr int shownLineCount = 2;
}

TwoLineLabel::TwoLineLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QStringList TwoLineLabel::shownLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() + 1 == shownLineCount) {
      // The last line shown holds the rest, elided when it is longer.
      lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

// As narrow as a few characters whatever the text: the label takes the
// room its bar leaves it, and its text goes on the lines that room gives.
QSize TwoLineLabel::sizeHint() const { return minimumSizeHint(); }

QSize TwoLineLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {60, shownLineCount * fontMetrics().lineSpacing() + margins.top() + margins.bottom()};
}

void TwoLineLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  const QStringList lines = shownLines(text(), font(), area.width());
  const int lineSpacing = fontMetrics().lineSpacing();
  int top = area.top() + (area.height() - static_cast<int>(lines.size()) * lineSpacing) / 2;
  for (const QString& line : lines) {
    painter.drawText(QRect(area.left(), top, area.width(), lineSpacing), Qt::AlignLeft | Qt::AlignVCenter, line);
    top += lineSpacing;
  }
}
