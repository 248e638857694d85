/*
 * Builds the edit dialog of one lookup row, with captions taken from the table's texts, so all
 * five tables share one layout. fillForm loads id, name and version, and fillRecord writes them
 * back.
 */
#include "client/tables/ui/lookup_form.h"

#include <QLabel>
#include <QPushButton>

#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"

TLookupForm::TLookupForm(LookupTable table, QWidget* owner)
    : RecordEditDialog(owner, QString::fromUtf8(lookupTableTexts(table).dialogCaption), QSize(573, 200),
                       QStringLiteral("setting.htm")) {
  const LookupTableTexts& texts = lookupTableTexts(table);
  nameLabel = plainLabel(QString::fromUtf8(texts.nameLabel), this);
  nameLabel->setGeometry(16, 52, 96, 26);
  name = new Big5LineEdit(this);
  name->setGeometry(112, 52, 185, 26);
  idLabel = plainLabel(QString::fromUtf8(texts.idLabel), this);
  idLabel->setGeometry(340, 52, 96, 26);
  id = new Big5LineEdit(this, true);
  id->setGeometry(436, 52, 105, 26);
  // The name must be filled; tab goes from name to id, then to save.
  setRequiredName(name);
  setTabOrderOf(*this, name, id);
  setTabOrderOf(*this, id, saveButton);
}

void TLookupForm::fillForm(const LookupRow& row) {
  id->setBig5Text(row.id);
  name->setBig5Text(row.name);
  // Kept so the row sent on update carries the version it was read with.
  version_ = row.version;
}

void TLookupForm::fillRecord(LookupRow& row) const {
  row.id = id->big5Text();
  row.name = name->big5Text();
  row.version = version_;
}
