#pragma once
// Shows one laid-out page on a grey desk at a zoom.
#include <QSizeF>
#include <QWidget>

#include "client/print/page.h"

class PageView : public QWidget {
  Q_OBJECT

 public:
  explicit PageView(QWidget* parent);

  // The page is not owned; it must outlive its showing.
  void showPage(const Page* page, QSizeF pageUnits);
  void setZoom(int percent);
  int zoom() const { return zoom_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double scale() const { return zoom_ / 100.0; }

  const Page* page_ = nullptr;
  QSizeF pageUnits_;
  int zoom_;
};
