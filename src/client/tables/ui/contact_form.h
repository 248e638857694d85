#pragma once
// The contact dialog: one contact person's name and telephone, for the
// property editor's and the sale-deal window's contact grids. The caller puts
// the texts into the two edits before showing it (nothing when adding), and
// after OK reads them back with fillRecord; the caller sends the change.
#include "client/ui/record_edit_dialog.h"
#include "shared/records/contact.h"

class Big5LineEdit;
class QLabel;

class TContactForm : public RecordEditDialog {
  Q_OBJECT

 public:
  explicit TContactForm(QWidget* owner);

  QLabel* nameLabel;
  Big5LineEdit* name;
  QLabel* telLabel;
  Big5LineEdit* tel;

  // The edits' texts, as typed (the name is not trimmed), into the record.
  void fillRecord(Contact& record) const;
};
