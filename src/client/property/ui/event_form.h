#pragma once
// The event dialog "事項資料": one dated note by an employee. The caller puts
// the employee's name (and, to change an event, its values) in and, after
// OK, reads the event back with fillRecord and sends it; the employee
// reference is the caller's. The property editor and the deal windows use it.
#include "client/ui/record_edit_dialog.h"
#include "shared/records/event.h"

class Big5Memo;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

class TEventForm : public RecordEditDialog {
  Q_OBJECT

 public:
  explicit TEventForm(QWidget* owner);

  Big5Memo* description;
  QLineEdit* employee;
  QDateTimeEdit* transDate;
  QLineEdit* transTime;

  // Makes the dialog show the event only: it cannot be saved.
  void showOnly();
  // transDate from the picker (date and time of day), the description as
  // typed (not trimmed).
  void fillRecord(Event& record) const;

 protected:
  bool acceptable() override;
};
