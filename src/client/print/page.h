#pragma once
// A laid-out page: what to draw where, in page units. The same pages are
// painted on the screen, into a PDF file and on a printer.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

#include "client/print/page_font.h"

// A text drawn with its top at the box's top, aligned inside the box; cut
// at the box's edges only when `clip` is set (grid cells); on white, hiding
// what lies under it, when `opaque` is set (a panel's caption on its frame).
struct TextOp {
  QRectF box;
  QString text;
  PageFont font;
  Qt::Alignment alignment = Qt::AlignLeft;
  bool clip = false;
  bool opaque = false;
};

struct LineOp {
  QLineF line;
  QColor colour = Qt::black;
};

// An outline.
struct FrameOp {
  QRectF rect;
  QColor colour = Qt::black;
};

struct ImageOp {
  QRectF rect;
  QImage picture;
};

using DrawOp = std::variant<TextOp, LineOp, FrameOp, ImageOp>;

struct Page {
  std::vector<DrawOp> ops;
};

// The texts of a page in drawing order (what tests and searches look at).
std::vector<const TextOp*> textsOf(const Page& page);
