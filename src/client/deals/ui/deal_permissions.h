#pragma once
// What the logged-in employee may do in a deal window, the same from every
// opener: the deal's own data with the "change" bit (9 sale, 10 rent), the
// owner fields (seller or landlord, buyer or tenant, agency) with the owner
// bit (12 sale, 13 rent), the mandate panel only with bit 14, and the save
// button only where some control can be changed. Sale-deal contacts change
// with bit 9.
#include <cstdint>

class THistoryForm;
class TRentForm;

void prepareSaleDealWindow(THistoryForm& window, int32_t permissionMask);
void prepareRentDealWindow(TRentForm& window, int32_t permissionMask);
