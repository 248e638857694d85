#pragma once
// What the logged-in employee may do in a deal window. The mandate panel
// shows only with bit 14, and the save button only where some control can
// be changed. The rest depends on the opener:
// - the deal lists: the deal's own data with the "change" bit (9 sale, 10
//   rent), the parties (seller or landlord, buyer or tenant, agency) with the
//   owner bit (12 sale, 13 rent); sale-deal contacts change with bit 9;
// - the property editor's deal tabs: the "change" bit alone opens the deal's
//   data and its parties; the contact buttons stay hidden.
#include <cstdint>

class THistoryForm;
class TRentForm;

enum class DealOpener { dealList, propertyEditor };

void prepareSaleDealWindow(THistoryForm& window, int32_t permissionMask, DealOpener opener);
void prepareRentDealWindow(TRentForm& window, int32_t permissionMask, DealOpener opener);
