#pragma once
// The edit dialog of one lookup row (a category, type, direction, detail or
// district): its name and id. The dialog keeps the row's version between
// fillForm and fillRecord.
#include <cstdint>

#include "client/tables/lookup_requests.h"
#include "client/ui/record_edit_dialog.h"

class Big5LineEdit;
class QLabel;

class TLookupForm : public RecordEditDialog {
  Q_OBJECT

 public:
  TLookupForm(LookupTable table, QWidget* owner);

  QLabel* nameLabel;
  Big5LineEdit* name;
  QLabel* idLabel;
  Big5LineEdit* id;

  void fillForm(const LookupRow& row);
  // The edits' texts, as typed, and the kept version; the oid stays.
  void fillRecord(LookupRow& row) const;

 private:
  uint8_t version_ = 0;
};
