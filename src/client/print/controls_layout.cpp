// A form's controls as they stand: texts at their places, memos line by line
// onto further pages, ticked boxes drawn, grids printed at their position.
#include "client/print/report_layout.h"

namespace {

// A memo's lines below this distance from the page's foot continue on a new page.
constexpr double memoPageLimitFromFoot = 80;
// A memo that breaks onto a new page starts again this far from the top.
constexpr double memoContinueTop = 50;
constexpr double checkBoxCaptionIndent = 20;
constexpr double panelCaptionIndent = 20;
constexpr double panelCaptionRise = 7;
const QColor silver(192, 192, 192);

// 1.5 times the pixel size, e.g. a 16-pixel font takes 24 pixels per line.
double lineHeight(const PageFont& font) { return font.pixelSize * 1.5; }

// Turns each snapshot item into page operations on the shared PageBuilder, with every position
// shifted by the same offset.
class ControlsPrinter {
 public:
  ControlsPrinter(PageBuilder& pages, QPointF at, int lastTextColumn)
      : pages_(pages), at_(at), lastTextColumn_(lastTextColumn) {}

  // std::visit chooses the printItem overload by the type the variant holds, so every FormItem
  // alternative needs an overload here or this will not compile.
  void print(const FormItem& item) {
    std::visit([this](const auto& control) { printItem(control); }, item);
  }

 private:
  // Item rectangles are measured from the form's corner; `at_` moves them to where the form starts
  // on the page.
  QRectF placed(const QRectF& rect) const { return rect.translated(at_); }

  void text(QPointF topLeft, double width, const QString& text, const PageFont& font,
            Qt::Alignment alignment) {
    pages_.add(TextOp{QRectF(topLeft, QSizeF(width, lineHeight(font))), text, font, alignment});
  }

  void printItem(const FormText& item) {
    // The builder's canvas font is set before text is added; texts, memos and check boxes do this,
    // while panels and check lists do not.
    pages_.canvasFont = item.font;
    const QRectF rect = placed(item.rect);
    text(rect.topLeft(), rect.width(), item.text, item.font, item.alignment);
  }

  void printItem(const FormMemo& item) {
    pages_.canvasFont = item.font;
    const QRectF rect = placed(item.rect);
    const double limit = pages_.pageHeight() - memoPageLimitFromFoot;
    double y = rect.top();
    for (int i = 0; i < item.lines.size(); ++i) {
      text(QPointF(rect.left(), y), rect.width(), item.lines[i], item.font, Qt::AlignLeft);
      const bool last = i + 1 == item.lines.size();
      // The page breaks only after a line already drawn below the limit, and never after the last
      // line, so a memo cannot open an empty page. With page height 1100 the limit is 1020, and a
      // line at 1030 sends the next line to the top of a new page.
      if (y > limit && !last) {
        pages_.newPage();
        // Continued lines start one step below memoContinueTop, not at it.
        y = memoContinueTop + item.lineStep;
      } else {
        y += item.lineStep;
      }
    }
  }

  void printItem(const FormCheckBox& item) {
    pages_.canvasFont = item.font;
    const QRectF rect = placed(item.rect);
    const double left = rect.left(), top = rect.top();
    text(QPointF(left + checkBoxCaptionIndent, top), rect.width(), item.caption, item.font,
         Qt::AlignLeft);
    // A 20x20 box centred on the rectangle's left edge, with the caption beginning 20 pixels to
    // its right.
    pages_.add(FrameOp{QRectF(QPointF(left - 10, top), QPointF(left + 10, top + 20))});
    // The tick is drawn as two line segments that meet at `bend`.
    if (item.checked) tick(QPointF(left - 7, top + 7), QPointF(left - 3, top + 17), QPointF(left + 7, top + 3));
  }

  void printItem(const FormPanel& item) {
    const QRectF rect = placed(item.rect);
    if (item.framed) pages_.add(FrameOp{rect, silver});
    if (item.caption.isEmpty()) return;
    // The caption sits 20 pixels in and 7 pixels above the frame's top, padded with a space on
    // each side.
    const QPointF at(rect.left() + panelCaptionIndent, rect.top() - panelCaptionRise);
    pages_.add(TextOp{QRectF(at, QSizeF(rect.width(), lineHeight(item.font))), u' ' + item.caption + u' ',
                      item.font, Qt::AlignLeft, false, true});
  }

  void printItem(const FormCheckList& item) {
    const QRectF rect = placed(item.rect);
    pages_.add(FrameOp{rect, silver});
    // A column count of zero or less counts as 1, which also keeps the divisions below from
    // dividing by zero.
    const int columns = item.columns > 0 ? item.columns : 1;
    const int count = static_cast<int>(item.items.size());
    // Fills column by column: 7 items in 3 columns gives 7/3+1 = 3 per column, so items 0–2, 3–5
    // and 6 go in columns 0, 1 and 2.
    const int perColumn = count / columns + 1;
    const double columnWidth = rect.width() / columns;
    const double step = 2 + item.font.pixelSize;
    for (int i = 0; i < count; ++i) {
      const double left = rect.left() + (i / perColumn) * columnWidth;
      const double line = rect.top() + 1 + (i % perColumn) * step;
      pages_.add(FrameOp{QRectF(QPointF(left + 5, line), QPointF(left + 20, line + 15))});
      if (item.items[static_cast<std::size_t>(i)].second)
        tick(QPointF(left + 6, line + 5), QPointF(left + 10, line + 15), QPointF(left + 16, line + 1));
      text(QPointF(left + 30, line), columnWidth - 30, item.items[static_cast<std::size_t>(i)].first,
           item.font, Qt::AlignLeft);
    }
  }

  void printItem(const FormImage& item) {
    // A null picture or an empty rectangle prints nothing.
    if (item.picture.isNull() || item.rect.isEmpty()) return;
    pages_.add(ImageOp{placed(item.rect), item.picture});
  }

  void printItem(const FormGrid& item) {
    // Grids go through layOutGrid, which gets the lastTextColumn the caller passed to
    // layOutControls.
    layOutGrid(pages_, placed(item.rect).topLeft(), item.grid, lastTextColumn_);
  }

  void tick(QPointF start, QPointF bend, QPointF end) {
    pages_.add(LineOp{QLineF(start, bend)});
    pages_.add(LineOp{QLineF(bend, end)});
  }

  PageBuilder& pages_;
  QPointF at_;
  int lastTextColumn_;
};

}  // namespace

// Items go to the builder in the snapshot's order, each shifted by the same `at`.
void layOutControls(PageBuilder& pages, QPointF at, const FormSnapshot& form, int lastTextColumn) {
  ControlsPrinter printer(pages, at, lastTextColumn);
  for (const FormItem& item : form.items) printer.print(item);
}
