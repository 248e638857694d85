#pragma once
// The bar of a paged list window (the building list, the deal lists) under
// its filters: "最前", "上頁 F5", "下頁 F6", "最後" and the count labels. The
// 上頁 and 下頁 buttons trigger the window's actions and follow their enabled
// state; the window connects 最前 and 最後 itself.
#include <QWidget>

class ListPaging;
class QAction;
class QLabel;
class QPushButton;

class PagingBar : public QWidget {
 public:
  PagingBar(QWidget* parent, QAction* previousAction, QAction* nextAction);

  QPushButton* firstButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* lastButton;
  QLabel* totalRecord;
  QLabel* displayRecord;

  // The counts in the labels; the actions and buttons enabled where there is
  // a page to go to.
  void showState(const ListPaging& paging);

 private:
  QAction* previousAction_;
  QAction* nextAction_;
};
