#pragma once
// The sale-deal window "樓盤成交記錄": one sale deal with its contacts and
// events. Its contacts change on the server at once (no version, no stamp);
// everything else is sent by its opener when the window closes with save.
//
//   THistoryForm form(session, owner);
//   prepareSaleDealWindow(form, mask, true);   // deal_permissions.h
//   form.showDeal(oid);                          // get, grids, fillForm
//   switch (execModal(form)) { ... }
#include "client/deals/ui/deal_window.h"
#include "client/session/request_status.h"
#include "shared/wire/record_requests.h"

class THistoryForm : public DealWindow {
  Q_OBJECT

 public:
  THistoryForm(ClientSession& session, QWidget* owner);

  // The deal shown; its contacts are changed under it.
  dbReference<History> historyRef;

  Big5Memo* liability;
  QTableWidget* contactGrid;
  QPushButton* insertContact;
  QPushButton* updateContact;
  QPushButton* deleteContact;

  // Fetches the deal with its contacts and events into the window; the
  // get's status (the window is left as it was unless it is done).
  RequestStatus showDeal(oid_t oid);
  void fillForm(const History& record);
  // The change the window's controls make; the amount has been checked
  // before the window closed with save.
  HistoryChange change() const;

  void showContacts(const std::vector<ContactEntry>& contacts);
  void insertContactClick();
  void updateContactClick();
  void deleteContactClick();
};
