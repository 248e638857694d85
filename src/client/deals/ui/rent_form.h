#pragma once
// The rent window "樓盤出租記錄": one rent deal with its events. Its opener
// fetches the deal, shows it, and on save sends the record that fillRecord
// builds over the one it fetched.
#include "client/deals/ui/deal_window.h"
#include "client/session/request_status.h"

class TRentForm : public DealWindow {
  Q_OBJECT

 public:
  TRentForm(ClientSession& session, QWidget* owner);

  QDateTimeEdit* rentFrom;
  QDateTimeEdit* rentTo;
  Big5LineEdit* info;
  Big5LineEdit* contact;
  Big5LineEdit* tel;

  // Fetches the deal with its events into `record` and the window; the
  // get's status (the window is left as it was unless it is done).
  RequestStatus showDeal(oid_t oid, Rent& record);
  void fillForm(const Rent& record);
  // The controls over the record: dates, texts and rent. property,
  // createEmployee, events and oid stay. The amount has been checked before
  // the window closed with save.
  void fillRecord(Rent& record) const;
};
