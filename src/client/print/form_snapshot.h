#pragma once
// The printable controls of a form as they stood when it was printed, in
// the order they print. Positions are relative to the printed container;
// the children of a panel follow the panel's own item.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>
#include <variant>
#include <vector>

#include "client/print/page_font.h"
#include "client/print/grid_snapshot.h"

// A label, edit, combo box or date: its text drawn at the item's top, from
// its left edge, at its right edge or centred on it.
struct FormText {
  QRectF rect;
  QString text;
  PageFont font;
  Qt::Alignment alignment = Qt::AlignLeft;
};

// A memo: its lines as they show on screen (long lines already wrapped).
struct FormMemo {
  QRectF rect;
  QStringList lines;
  PageFont font;
  double lineStep = 0;
};

struct FormCheckBox {
  QRectF rect;
  QString caption;
  bool checked = false;
  PageFont font;
};

// A panel's frame (when it shows one) and its caption.
struct FormPanel {
  QRectF rect;
  QString caption;
  bool framed = false;
  PageFont font;
};

struct FormCheckList {
  QRectF rect;
  int columns = 1;
  std::vector<std::pair<QString, bool>> items;
  PageFont font;
};

struct FormImage {
  QRectF rect;     // where the picture goes, already scaled
  QImage picture;
};

struct FormGrid {
  QRectF rect;
  GridSnapshot grid;
};

using FormItem =
    std::variant<FormText, FormMemo, FormCheckBox, FormPanel, FormCheckList, FormImage, FormGrid>;

struct FormSnapshot {
  std::vector<FormItem> items;
};
