#pragma once
// The large red warning that asks for an explicit confirmation.
#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

class TWarningForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWarningForm(QWidget* owner);
  ~TWarningForm() override;

  QLabel* msg;
  QPushButton* YesButton;  // hidden until the caller asks for it
  QPushButton* NoButton;
  QAction* YesAction;
  QAction* noAction;

  void YesActionExecute();
  void noActionExecute();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
};
