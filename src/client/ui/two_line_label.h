#pragma once
// A label for a text of any length in a bar one button high: the text goes on
// a second line where one is not wide enough, broken where it may break
// (between Chinese characters, at blanks), and a text longer still ends its
// second line with "…", so the reader sees there is more. text() stays the
// whole text.
#include <QLabel>
#include <QStringList>

class TwoLineLabel : public QLabel {
 public:
  explicit TwoLineLabel(QWidget* parent);

  // The lines the text is shown on at this font and width: one or two, the
  // second elided when the text needs more.
  static QStringList shownLines(const QString& text, const QFont& font, int width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
