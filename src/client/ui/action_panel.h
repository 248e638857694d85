#pragma once
// The row of buttons across the top of a list window, one per action, from
// the left.
#include <QWidget>

class QAction;
class QHBoxLayout;
class QPushButton;

class ActionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ActionPanel(QWidget* parent);
  // A button that triggers the action, after the ones added before.
  QPushButton* add(QAction* action);

 private:
  QHBoxLayout* row_;
};
