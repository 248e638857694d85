#include "client/ui/paging_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/lists/list_paging.h"
#include "client/ui/list_window.h"
#include "shared/ui/form_building.h"

namespace {
constexpr int pagingButtonWidth = 90;
}  // namespace

PagingBar::PagingBar(QWidget* parent, QAction* previousAction, QAction* nextAction)
    : QWidget(parent), previousAction_(previousAction), nextAction_(nextAction) {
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
  connect(previousButton, &QPushButton::clicked, previousAction, &QAction::trigger);
  connect(nextButton, &QPushButton::clicked, nextAction, &QAction::trigger);
  connect(previousAction, &QAction::enabledChanged, previousButton, &QPushButton::setEnabled);
  connect(nextAction, &QAction::enabledChanged, nextButton, &QPushButton::setEnabled);
}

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
