#pragma once
// 員工資料: one employee, with the permissions as a check list of 15 items
// (item k is bit k of the mask).
#include <QDialog>

#include <cstdint>

#include "shared/records/employee.h"
#include "shared/ui/modal_results.h"

class QAction;
class QLabel;
class Big5LineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TEmployeeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEmployeeForm(QWidget* owner);

  Big5LineEdit* id;
  Big5LineEdit* password;
  Big5LineEdit* name;
  Big5LineEdit* telephone;
  Big5LineEdit* email;
  QPlainTextEdit* remark;
  QListWidget* permission;
  Big5LineEdit* hdsn;
  QPushButton* saveButton;
  QPushButton* cancelButton;
  QPushButton* helpButton;
  QAction* saveAction;
  QAction* cancelAction;
  QAction* helpAction;

  // The row of the employee logged in here: the editor then refuses to take
  // away the rights to log in and to manage employees.
  bool ownRow = false;

  void fillForm(const Employee& record);
  // Copies the controls into the record; `oid` and `messageDate` stay. Only
  // call after the dialog closed with OK (the save check passed).
  void fillRecord(Employee& record) const;
  // The mask of the ticked items.
  int32_t tickedPermissions() const;

  void saveActionExecute();
  void cancelActionExecute() { done(ModalResult::cancel); }
  void helpActionExecute();

 public slots:
  void reject() override { cancelActionExecute(); }

 protected:
  // Enter moves to the next control (it clicks a button that has the focus).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  uint8_t version_ = 0;
};
