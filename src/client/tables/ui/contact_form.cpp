/*
 * Builds the contact dialog with two fixed-position edits, the name required, and copies their
 * texts into a Contact; it neither reads nor sends a record itself.
 */
#include "client/tables/ui/contact_form.h"

#include <QLabel>
#include <QPushButton>

#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"

TContactForm::TContactForm(QWidget* owner)
    : RecordEditDialog(owner, QStringLiteral("聯絡人資料"), QSize(573, 200), QStringLiteral("insert.htm")) {
  nameLabel = plainLabel(QStringLiteral("聯絡人名稱:"), this);
  nameLabel->setGeometry(16, 52, 100, 26);
  name = new Big5LineEdit(this, true);
  name->setGeometry(118, 52, 185, 26);
  telLabel = plainLabel(QStringLiteral("電話:"), this);
  telLabel->setGeometry(318, 52, 44, 26);
  tel = new Big5LineEdit(this, true);
  tel->setGeometry(362, 52, 201, 26);
  setRequiredName(name);
  // Tab goes from name to tel, then to save.
  setTabOrderOf(*this, name, tel);
  setTabOrderOf(*this, tel, saveButton);
}

void TContactForm::fillRecord(Contact& record) const {
  record.tel = tel->big5Text();
  record.name = name->big5Text();
}
