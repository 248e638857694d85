/*
 * Paints one laid-out page, scaled by a zoom percentage, on a grey desk with a fixed margin all
 * round. showPage and setZoom both resize the widget to its size hint, so a surrounding scroll
 * area follows the scaled page.
 */
#include "client/print/ui/page_view.h"

#include <QPainter>

#include "client/print/page_painter.h"
#include "client/print/zoom.h"

namespace {
constexpr int deskMargin = 12;
}

PageView::PageView(QWidget* parent) : QWidget(parent), zoom_(initialZoom) {}

void PageView::showPage(const Page* page, QSizeF pageUnits) {
  page_ = page;
  pageUnits_ = pageUnits;
  resize(sizeHint());
  update();
}

void PageView::setZoom(int percent) {
  zoom_ = percent;
  resize(sizeHint());
  update();
}

QSize PageView::sizeHint() const {
  // At zoom 150 an 800 by 1100 unit page becomes 1200 by 1650 pixels, plus 24 on each axis for the
  // two margins.
  const QSizeF scaled = pageUnits_ * scale();
  return QSize(static_cast<int>(scaled.width()) + 2 * deskMargin,
               static_cast<int>(scaled.height()) + 2 * deskMargin);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
  if (!page_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(deskMargin, deskMargin);
  painter.scale(scale(), scale());
  painter.fillRect(QRectF(QPointF(0, 0), pageUnits_), Qt::white);
  painter.setClipRect(QRectF(QPointF(0, 0), pageUnits_));
  paintPage(painter, *page_);
}
