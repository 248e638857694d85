/*
 * Walks a container's child widgets and records each control as a form item in the container's
 * coordinates: texts, memos split into the lines they show, check boxes and lists, images, grids
 * and panels. ControlCapture handles each kind of widget and answers whether a panel's children
 * should be walked too; captureChildren recurses on that answer. The by-components mode instead
 * visits every visible descendant in one flat pass. It skips the inner parts of scroll areas, spin
 * boxes and combo boxes, and ignores the panel answer.
 */
#include "client/print/ui/form_capture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "client/print/ui/grid_capture.h"

namespace {

const QColor greyText(128, 128, 128);

Qt::Alignment horizontalOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return Qt::AlignRight;
  if (alignment & Qt::AlignHCenter) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

QString withoutAccelerator(QString caption) {
  // Doubled ampersands are parked as \x01 so that removing the accelerator marks keeps them: "Save
  // && &Quit" becomes "Save & Quit".
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(u'&');
  caption.replace(u'\x01', u'&');
  return caption;
}

// The lines of a text as the box shows them: each paragraph wrapped at the
// box's inner width.
QStringList wrappedLines(const QString& text, const QFont& font, double width, bool wrap) {
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    // An unwrapped or empty paragraph stays one line, so blank lines are kept.
    if (!wrap || paragraph.isEmpty()) {
      lines.append(paragraph);
      continue;
    }
    QTextLayout layout(paragraph, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // Each line gets its width before the next is created, so the layout breaks at that width.
      line.setLineWidth(width);
      lines.append(paragraph.mid(line.textStart(), line.textLength()).remove(u'\n'));
    }
    layout.endLayout();
  }
  return lines;
}

class ControlCapture {
 public:
  ControlCapture(const QWidget& container, FormSnapshot& snapshot)
      : container_(container), snapshot_(snapshot) {}

  // Returns true when the control is a panel whose children print too.
  bool capture(const QWidget& w) {
    // The position is taken relative to the container, so items from nested panels share one
    // coordinate space.
    const QRectF rect(w.mapTo(&container_, QPoint(0, 0)), QSizeF(w.size()));
    const PageFont font = fontSpecOf(w.font());
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return captureLabel(*label, rect, font);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
      return addText(rect, edit->displayText(), font, horizontalOf(edit->alignment()));
    if (const auto* combo = qobject_cast<const QComboBox*>(&w))
      return addText(rect, combo->currentText(), font, Qt::AlignLeft);
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
      return addText(rect, spin->text(), font, Qt::AlignLeft);
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&w)) {
      const bool wrap = memo->lineWrapMode() != QPlainTextEdit::NoWrap;
      // Plain-text memos step their lines by the font size plus 3 units; rich-text ones step by
      // the font size alone.
      return addMemo(*memo, memo->toPlainText(), wrap, rect, font, 3 + font.pixelSize);
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(&w)) {
      const bool wrap = rich->lineWrapMode() != QTextEdit::NoWrap;
      return addMemo(*rich, rich->toPlainText(), wrap, rect, font, font.pixelSize);
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&w)) {
      snapshot_.items.push_back(FormCheckBox{rect, withoutAccelerator(check->text()), check->isChecked(), font});
      return false;
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(&w)) {
      snapshot_.items.push_back(FormGrid{rect, captureGrid(*grid)});
      return false;
    }
    if (const auto* list = qobject_cast<const QListWidget*>(&w)) return captureCheckList(*list, rect, font);
    if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
      snapshot_.items.push_back(FormPanel{rect, withoutAccelerator(group->title()), !group->isFlat(), font});
      return true;
    }
    // Any other widget is either a plain panel or left out.
    return capturePlainPanel(w, rect, font);
  }

 private:
  bool addText(const QRectF& rect, const QString& text, const PageFont& font, Qt::Alignment alignment) {
    snapshot_.items.push_back(FormText{rect, text, font, alignment});
    return false;
  }

  bool captureLabel(const QLabel& label, const QRectF& rect, const PageFont& font) {
    const QPixmap picture = label.pixmap();
    if (!picture.isNull()) return captureImage(label, picture.toImage(), rect);
    // Rich-text labels give no text and so print nothing.
    const QString text = label.textFormat() == Qt::RichText ? QString() : label.text();
    // Empty labels, and labels painted in the grey 128,128,128, are left out.
    if (text.isEmpty() || label.palette().color(QPalette::WindowText) == greyText) return false;
    return addText(rect, withoutAccelerator(text), font, horizontalOf(label.alignment()));
  }

  bool captureImage(const QLabel& label, const QImage& picture, const QRectF& rect) {
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    double scale = 1;
    if (label.hasScaledContents())
      scale = std::min(rect.width() / picture.width(), rect.height() / picture.height());
    snapshot_.items.push_back(FormImage{QRectF(rect.topLeft(), QSizeF(picture.size()) * scale), picture});
    return false;
  }

  bool addMemo(const QAbstractScrollArea& memo, const QString& text, bool wrap, const QRectF& rect,
               const PageFont& font, double step) {
    // The inner width takes off both frame sides and 8 more units; it is held at 1 or more for the
    // wrap.
    const double innerWidth = memo.width() - 2 * memo.frameWidth() - 8;
    snapshot_.items.push_back(
        FormMemo{rect, wrappedLines(text, memo.font(), std::max(1.0, innerWidth), wrap), font, step});
    return false;
  }

  bool captureCheckList(const QListWidget& list, const QRectF& rect, const PageFont& font) {
    FormCheckList checkList{rect, 1, {}, font};
    for (int i = 0; i < list.count(); ++i) {
      const QListWidgetItem& item = *list.item(i);
      // Each entry keeps its text and whether it is fully checked; a partly checked entry counts
      // as unchecked.
      checkList.items.emplace_back(item.text(), item.checkState() == Qt::Checked);
    }
    snapshot_.items.push_back(std::move(checkList));
    return false;
  }

  // A plain frame or widget holding controls is a panel; a frame with a
  // visible shape is drawn around it.
  bool capturePlainPanel(const QWidget& w, const QRectF& rect, const PageFont& font) {
    const QMetaObject* meta = w.metaObject();
    // The match is on the exact class, so subclasses of QWidget or QFrame are not panels and print
    // nothing.
    const bool plainWidget = meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
    if (!plainWidget) return false;
    const auto* frame = qobject_cast<const QFrame*>(&w);
    // Only a frame with a shape gets an untitled bordered panel; its children are walked either
    // way.
    const bool framed = frame && frame->frameShape() != QFrame::NoFrame;
    if (framed) snapshot_.items.push_back(FormPanel{rect, QString(), true, font});
    return true;
  }

  const QWidget& container_;
  FormSnapshot& snapshot_;
};

QList<const QWidget*> childWidgets(const QWidget& parent) {
  QList<const QWidget*> children;
  for (const QObject* child : parent.children())
    if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow()) children.append(w);
  return children;
}

void captureChildren(const QWidget& parent, ControlCapture& capture) {
  for (const QWidget* child : childWidgets(parent)) {
    // A hidden child is skipped together with its whole subtree.
    if (child->isHidden()) continue;
    if (capture.capture(*child)) captureChildren(*child, capture);
  }
}

}  // namespace

FormSnapshot captureControls(const QWidget& container, bool byComponents) {
  FormSnapshot snapshot;
  ControlCapture capture(container, snapshot);
  if (!byComponents) {
    captureChildren(container, capture);
    return snapshot;
  }
  // findChildren returns descendants at any depth, so nested controls come without recursion; the
  // panel answer from capture is not used here.
  for (const QWidget* w : container.findChildren<const QWidget*>()) {
    // isVisibleTo checks the chain up to the container, so a control inside a hidden panel is left
    // out.
    if (w->isWindow() || !w->isVisibleTo(&container)) continue;
    // Scroll areas' own parts (viewports, scroll bars) are not controls.
    if (qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
        qobject_cast<const QComboBox*>(w->parentWidget()))
      continue;
    capture.capture(*w);
  }
  return snapshot;
}
