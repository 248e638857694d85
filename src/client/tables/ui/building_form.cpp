/*
 * Builds the building edit dialog by fixed geometry and moves a Building record into and out of
 * it. The district combo's item index is turned into an oid through districtRefs_, so setDistricts
 * must come before selectDistrict, selectedDistrict or fillRecord. Save goes through acceptable,
 * which checks the year text and the district choice before the dialog may close.
 */
#include "client/tables/ui/building_form.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "client/tables/building_year.h"
#include "client/tables/ui/table_messages.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"

namespace {

constexpr int rowHeight = 26;
constexpr int labelWidth = 92;

// Puts the label at x and the field labelWidth pixels to its right on the same row; x 316 puts the
// label at 316 and the field at 408.
template <class Field>
Field* placed(Field* field, QWidget* parent, const QString& label, int x, int y, int width) {
  plainLabel(label, parent)->setGeometry(x, y, labelWidth, rowHeight);
  field->setGeometry(x + labelWidth, y, width, rowHeight);
  return field;
}

}  // namespace

TBuildingForm::TBuildingForm(QWidget* owner)
    : RecordEditDialog(owner, QStringLiteral("樓盤資料"), QSize(586, 304), QStringLiteral("setting.htm")) {
  name = placed(new Big5LineEdit(this, true), this, QStringLiteral("樓盤名稱:"), 16, 20, 190);
  id = placed(new Big5LineEdit(this, true), this, QStringLiteral("樓盤編號:"), 316, 20, 160);
  district = placed(new QComboBox(this), this, QStringLiteral("地區:"), 16, 58, 190);
  address = placed(new Big5LineEdit(this, true), this, QStringLiteral("地址:"), 16, 96, 460);
  developer = placed(new Big5LineEdit(this), this, QStringLiteral("發展商:"), 16, 134, 190);
  year = placed(new Big5LineEdit(this), this, QStringLiteral("落成年份:"), 316, 134, 80);
  remark = placed(new Big5LineEdit(this), this, QStringLiteral("其他資料:"), 16, 172, 460);
  // Starts at 0, so an added building passes the year check without typing.
  year->setText(QStringLiteral("0"));
  setRequiredName(name);

  // The id edit is last in tab order, after the three buttons.
  QWidget* order[] = {name, district, address, developer, year, remark, helpButton, saveButton, cancelButton, id};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrderOf(*this, order[i], order[i + 1]);
}

void TBuildingForm::setDistricts(const QStringList& names, const std::vector<int32_t>& refs) {
  district->clear();
  district->addItems(names);
  districtRefs_ = refs;
}

void TBuildingForm::selectDistrict(int32_t districtOid) {
  // Stays -1 when no ref matches, which leaves the combo with no item selected.
  int item = -1;
  for (std::size_t i = 0; i < districtRefs_.size(); ++i) {
    if (districtRefs_[i] == districtOid) {
      item = static_cast<int>(i);
      break;
    }
  }
  district->setCurrentIndex(item);
}

int32_t TBuildingForm::selectedDistrict() const {
  const int item = district->currentIndex();
  // Checks the index, so an empty combo (currentIndex -1) or an item past the refs yields 0 rather
  // than reading out of range.
  return item >= 0 && item < static_cast<int>(districtRefs_.size()) ? districtRefs_[static_cast<std::size_t>(item)] : 0;
}

void TBuildingForm::fillForm(const Building& record) {
  id->setBig5Text(record.id);
  name->setBig5Text(record.name);
  address->setBig5Text(record.address);
  developer->setBig5Text(record.developer);
  remark->setBig5Text(record.remark);
  year->setText(QString::number(record.year));
  // Kept so fillRecord sends back the version the record was read with.
  version_ = record.version;
}

void TBuildingForm::fillRecord(Building& record) const {
  record.id = id->big5Text();
  record.name = name->big5Text();
  record.address = address->big5Text();
  record.developer = developer->big5Text();
  record.remark = remark->big5Text();
  // A year that does not parse becomes 0 here; acceptable has already refused it before OK.
  record.year = parseBuildingYear(year->text().toStdString()).value_or(0);
  record.version = version_;
  // The chosen oid becomes the record's district reference; acceptable refuses OK while it is 0.
  record.district = dbReference<District>(selectedDistrict());
}

bool TBuildingForm::acceptable() {
  if (!parseBuildingYear(year->text().toStdString())) {
    showInfo(tableMessage::buildingYearRange, this);
    year->setFocus();
    return false;
  }
  // 0 means no item is chosen, or the item has no ref; see selectedDistrict.
  if (selectedDistrict() == 0) {
    showInfo(tableMessage::chooseDistrict, this);
    district->setFocus();
    return false;
  }
  return true;
}
