/*
 * Turns the pages of a list window through a bar of four buttons and two count labels. 最前 and 最後
 * call toFirst and toLast directly, while 上頁 and 下頁 trigger the window's actions, whose handlers
 * call toPrevious and toNext. Each move changes pages_.paging, asks for that page with query and,
 * for every move but toFirst, then runs turned. showState sets the labels and the enabled states
 * from the paging.
 */
#include "client/ui/paging_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "client/lists/list_paging.h"
#include "client/ui/list_window.h"
#include "shared/ui/form_building.h"

namespace {
constexpr int pagingButtonWidth = 90;
}  // namespace

PagingBar::PagingBar(QWidget* parent, QAction* previousAction, QAction* nextAction, Pages pages)
    : QWidget(parent), previousAction_(previousAction), nextAction_(nextAction), pages_(std::move(pages)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 4);
  firstButton = barButton(QStringLiteral("最前"), this, pagingButtonWidth);
  previousButton = barButton(previousAction->text(), this, pagingButtonWidth);
  nextButton = barButton(nextAction->text(), this, pagingButtonWidth);
  lastButton = barButton(QStringLiteral("最後"), this, pagingButtonWidth);
  for (QPushButton* button : {firstButton, previousButton, nextButton, lastButton}) row->addWidget(button);
  totalRecord = plainLabel(QString(), this);
  displayRecord = plainLabel(QString(), this);
  row->addSpacing(20);
  row->addWidget(totalRecord);
  row->addSpacing(20);
  row->addWidget(displayRecord);
  row->addStretch();
  connect(firstButton, &QPushButton::clicked, this, &PagingBar::toFirst);
  connect(lastButton, &QPushButton::clicked, this, &PagingBar::toLast);
  connect(previousButton, &QPushButton::clicked, previousAction, &QAction::trigger);
  connect(nextButton, &QPushButton::clicked, nextAction, &QAction::trigger);
  connect(previousAction, &QAction::enabledChanged, previousButton, &QPushButton::setEnabled);
  connect(nextAction, &QAction::enabledChanged, nextButton, &QPushButton::setEnabled);
}

// 最後 follows the next state and 最前 the previous state. So on the first page only the forward
// buttons are live, and on the last page only the backward ones.
void PagingBar::showState(const ListPaging& paging) {
  totalRecord->setText(QString::fromStdString(paging.totalText()));
  displayRecord->setText(QString::fromStdString(paging.displayText()));
  nextAction_->setEnabled(paging.hasNext());
  nextButton->setEnabled(paging.hasNext());
  lastButton->setEnabled(paging.hasNext());
  previousAction_->setEnabled(paging.hasPrevious());
  previousButton->setEnabled(paging.hasPrevious());
  firstButton->setEnabled(paging.hasPrevious());
}

// No check and no turned call: the first page is asked for again even when it is already shown.
void PagingBar::toFirst() {
  pages_.paging.toFirst();
  pages_.query();
}

void PagingBar::toPrevious() {
  // Both the action's enabled state and the paging's answer are checked. Either refusal leaves the
  // page and the grid as they are, with nothing queried.
  if (!previousAction_->isEnabled() || !pages_.paging.toPrevious()) return;
  pages_.query();
  pages_.turned();
}

void PagingBar::toNext() {
  if (!nextAction_->isEnabled() || !pages_.paging.toNext()) return;
  pages_.query();
  pages_.turned();
}

void PagingBar::toLast() {
  if (!pages_.paging.toLast()) return;
  pages_.query();
  pages_.turned();
}
