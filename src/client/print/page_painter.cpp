/*
 * Paints each draw operation of a page by visiting the operation variant. Text saves and restores
 * the painter so its font, clip and pen stay local, while lines and frames set the pen and leave
 * it set. paintPage brackets the whole page in save and restore, so the caller gets its painter
 * state back.
 */
#include "client/print/page_painter.h"

#include <QPainter>

#include "client/print/page.h"

namespace {

constexpr double thinLine = 1;

struct OpPainter {
  QPainter& painter;

  void operator()(const TextOp& op) const {
    painter.save();
    painter.setFont(toQFont(op.font));
    painter.setPen(Qt::black);
    if (op.clip) painter.setClipRect(op.box, Qt::IntersectClip);
    // Top alignment pins the text to the box's top, and single-line mode keeps line breaks from
    // splitting it.
    const int flags = static_cast<int>(op.alignment | Qt::AlignTop) | Qt::TextSingleLine;
    const QRectF box = op.clip ? op.box : unclippedBox(op);
    // White is filled only behind the area the text takes, not the whole box.
    if (op.opaque) painter.fillRect(painter.boundingRect(box, flags, op.text), Qt::white);
    painter.drawText(box, flags, op.text);
    painter.restore();
  }

  // An unclipped text may run past its box: the box only anchors its left
  // edge, right edge or middle, so it is widened away from that anchor.
  static QRectF unclippedBox(const TextOp& op) {
    // The huge box lets an unclipped text run on. For example, right-aligned at x = 300 gives a
    // box from -99700 to 300.
    constexpr double room = 100000;
    const QRectF& box = op.box;
    if (op.alignment & Qt::AlignRight) return QRectF(box.right() - room, box.top(), room, room);
    if (op.alignment & Qt::AlignHCenter)
      return QRectF(box.center().x() - room / 2, box.top(), room, room);
    return QRectF(box.left(), box.top(), room, room);
  }

  void operator()(const LineOp& op) const {
    painter.setPen(QPen(op.colour, thinLine));
    painter.drawLine(op.line);
  }

  void operator()(const FrameOp& op) const {
    painter.setPen(QPen(op.colour, thinLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(op.rect);
  }

  void operator()(const ImageOp& op) const { painter.drawImage(op.rect, op.picture); }
};

}  // namespace

void paintPage(QPainter& painter, const Page& page) {
  painter.save();
  for (const DrawOp& op : page.ops) std::visit(OpPainter{painter}, op);
  painter.restore();
}
