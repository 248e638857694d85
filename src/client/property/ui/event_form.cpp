/*
 * Lays out the event dialog at fixed positions: a Big5 memo above, and a row of labelled employee,
 * date and time fields below. The date picker and the time box start at the current moment. Only
 * the description and the date take focus. acceptable refuses an empty description before the
 * caller reads fillRecord.
 */
#include "client/property/ui/event_form.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/property/ui/property_messages.h"
#include "client/ui/big5_memo.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/date_picker.h"

TEventForm::TEventForm(QWidget* owner)
    : RecordEditDialog(owner, QStringLiteral("事項資料"), QSize(560, 330), QStringLiteral("insert.htm")) {
  description = new Big5Memo(this);
  description->setGeometry(16, 16, 528, 200);

  // Each label sits right-aligned in a box 50 wide at x, with its field at x + 54, and all of them
  // are on the row at y 230.
  auto place = [&](const char* label, QWidget* field, int x, int width) {
    QLabel* caption = plainLabel(QString::fromUtf8(label), this);
    caption->setGeometry(x, 230, 50, 26);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setGeometry(x + 54, 230, width, 26);
  };
  employee = new QLineEdit(this);
  employee->setReadOnly(true);
  employee->setFocusPolicy(Qt::NoFocus);
  place("員工:", employee, 0, 130);
  transDate = new DatePicker(this);
  place("日期:", transDate, 190, 130);
  transTime = new QLineEdit(QStringLiteral("00:00"), this);
  transTime->setReadOnly(true);
  transTime->setFocusPolicy(Qt::NoFocus);
  place("時間:", transTime, 380, 70);

  const QDateTime now = QDateTime::currentDateTime();
  transDate->setDateTime(now);
  // The time box shows the same moment as the picker, converted to the record's date type first.
  transTime->setText(QString::fromStdString(formatTimeOfDay(toDbDateTime(now))));
  setTabOrderOf(*this, description, transDate);
  setTabOrderOf(*this, transDate, saveButton);
}

void TEventForm::showOnly() {
  description->setReadOnly(true);  // what cannot be saved is not offered for typing
  saveAction->setEnabled(false);
  saveButton->setEnabled(false);
}

void TEventForm::fillRecord(Event& record) const {
  record.transDate = toDbDateTime(transDate->dateTime());
  record.description = description->big5Text();
}

bool TEventForm::acceptable() {
  // A description of spaces only counts as empty here, though fillRecord stores the text
  // untrimmed.
  if (!description->toPlainText().trimmed().isEmpty()) return true;
  showInfo(propertyMessage::enterSummary, this);
  description->setFocus();
  return false;
}
