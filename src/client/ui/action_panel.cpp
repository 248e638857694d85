/*
 * Builds a row of action buttons that a trailing stretch packs to the left.
 */
#include "client/ui/action_panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

#include "shared/ui/form_building.h"

ActionPanel::ActionPanel(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(4, 4, 4, 4);
  row_->addStretch();
}

QPushButton* ActionPanel::add(QAction* action) {
  QPushButton* button = actionButton(action, this);
  button->setAutoDefault(false);
  button->setMinimumSize(100, 34);
  button->setToolTip(action->toolTip());
  // Inserting at count() - 1 keeps the stretch last. With two buttons the row holds three items,
  // and the third button goes in at index 2.
  row_->insertWidget(row_->count() - 1, button);
  return button;
}
