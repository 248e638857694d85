#pragma once
// The bar of a paged list window (the building list, the deal lists) under
// its filters: "最前", "上頁 F5", "下頁 F6", "最後" and the count labels. The
// bar turns the list's pages: 最前 and 最後 move there, the 上頁 and 下頁
// buttons trigger the window's actions (F5 and F6), which call toPrevious and
// toNext, and follow their enabled state.
#include <QWidget>

#include <functional>

class ListPaging;
class QAction;
class QLabel;
class QPushButton;

class PagingBar : public QWidget {
 public:
  // What the bar turns: the list's paging, how the list asks for the page
  // the paging stands at and shows it (the bar's state with it), and what
  // follows a turn to another page.
  struct Pages {
    ListPaging& paging;
    std::function<void()> query;
    std::function<void()> turned;
  };

  PagingBar(QWidget* parent, QAction* previousAction, QAction* nextAction, Pages pages);

  QPushButton* firstButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* lastButton;
  QLabel* totalRecord;
  QLabel* displayRecord;

  // The counts in the labels; the actions and buttons enabled where there is
  // a page to go to.
  void showState(const ListPaging& paging);

  // The page moves. The first page is asked for again even when shown; the
  // others do nothing where there is no page to go to.
  void toFirst();
  void toPrevious();
  void toNext();
  void toLast();

 private:
  QAction* previousAction_;
  QAction* nextAction_;
  Pages pages_;
};
