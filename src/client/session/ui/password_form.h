#pragma once
// The password dialog "更改密碼": the old password (only when one is set),
// the new one twice. After OK, currentPassword holds the new password.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPasswordForm(QWidget* parent = nullptr);

  QLabel* oldLabel;
  QLineEdit* oldPassword;
  QLineEdit* newPassword;
  QLineEdit* verifyPassword;
  QPushButton* okButton;
  QPushButton* NoButton;
  // Set by the caller before the dialog shows; the new password after OK.
  QString currentPassword;

  // Makes the three boxes fold letters to upper case.
  void forceUpperCase();
  void FormShow();
  void okButtonClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
