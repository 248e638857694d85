#pragma once
// The notice and yes/no question box of both programs.
#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;

class TYesNoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TYesNoForm(QWidget* owner);
  ~TYesNoForm() override;

  QLabel* msg;
  QPushButton* YesButton;
  QPushButton* NoButton;
  QAction* YesAction;
  QAction* NoAction;
  QAction* Action1;  // plain key Y
  QAction* Action2;  // plain key N
  // Caption of the single button of a notice.
  const QStringList Memo1{QStringLiteral("確定")};

  void YesActionExecute();
  void NoActionExecute();

 public slots:
  // Esc goes to NoAction; what reaches here is the close box.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};
