#pragma once
// The edit dialog of one building. The list window gives it the districts
// (names and oids, in the order of its own district list) and reads the
// chosen one back. Save also checks what the record cannot take: the year
// must be a whole number from 0 to 32767, and a district must be chosen.
#include <QStringList>

#include <cstdint>
#include <vector>

#include "client/ui/record_edit_dialog.h"
#include "shared/records/building.h"

class Big5LineEdit;
class QComboBox;
class QLabel;

class TBuildingForm : public RecordEditDialog {
  Q_OBJECT

 public:
  explicit TBuildingForm(QWidget* owner);

  Big5LineEdit* name;
  Big5LineEdit* id;
  QComboBox* district;
  Big5LineEdit* address;
  Big5LineEdit* developer;
  Big5LineEdit* year;
  Big5LineEdit* remark;

  // The districts offered: item i stands for refs[i].
  void setDistricts(const QStringList& names, const std::vector<int32_t>& refs);
  // Selects the first item that stands for the district; none when no item does.
  void selectDistrict(int32_t districtOid);
  // The chosen district's oid; 0 when none is chosen.
  int32_t selectedDistrict() const;

  // id, name, address, developer, remark and year into the dialog; the
  // district is chosen by the caller.
  void fillForm(const Building& record);
  // The edits into the record, with the kept version and the chosen
  // district; the oid stays. Call after the dialog closed with OK.
  void fillRecord(Building& record) const;

 protected:
  bool acceptable() override;

 private:
  std::vector<int32_t> districtRefs_;
  uint8_t version_ = 0;
};
