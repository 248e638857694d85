#pragma once
// The two dialogs in which the property editor asks for a new deal's data
// before it sends the insert itself: TDealForm "成交資料" (a sale) and
// TRentDealForm "出租成交資料" (a rent). Save refuses the amount "0" (not typed
// yet) and any amount that is no number, and the dialog stays open.
//
//   TDealForm form(owner);
//   form.sell->setText(ownerName); form.price->setText(priceText);
//   if (execModal(form) == ModalResult::ok) { History deal; form.fillRecord(deal); ... }
#include "client/ui/record_edit_dialog.h"
#include "shared/records/records.h"
#include "shared/ui/modal_results.h"

class Big5LineEdit;
class QDateTimeEdit;
class QGridLayout;

class NewDealDialog : public RecordEditDialog {
  Q_OBJECT

 public:
  QDateTimeEdit* transDate;
  Big5LineEdit* price;
  Big5LineEdit* sell;
  Big5LineEdit* buy;
  Big5LineEdit* agent;

 protected:
  NewDealDialog(QWidget* owner, const QString& caption, QSize size);
  bool acceptable() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QDateTimeEdit* newDatePicker(const QDateTime& value);
  QGridLayout* fields;
  // The amount as a float; acceptable() has read it already.
  float amount() const;
};

class TDealForm : public NewDealDialog {
  Q_OBJECT

 public:
  explicit TDealForm(QWidget* owner);
  // transDate, agent, sell, buy and price; the rest is the caller's.
  void fillRecord(History& record) const;
};

class TRentDealForm : public NewDealDialog {
  Q_OBJECT

 public:
  explicit TRentDealForm(QWidget* owner);

  QDateTimeEdit* rentFrom;
  QDateTimeEdit* rentTo;
  Big5LineEdit* info;
  Big5LineEdit* contact;
  Big5LineEdit* tel;

  // The three dates, agent, info, contact, tel, buy, sell and price; remark
  // and book empty; property, createEmployee and events are the caller's.
  void fillRecord(Rent& record) const;
};
