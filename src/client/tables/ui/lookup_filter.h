#pragma once
// A lookup table (districts, types, ...) offered as a list window's filter.
#include <cstdint>
#include <vector>

#include "client/tables/lookup_tables.h"

class ClientSession;
class QComboBox;

// A lookup table as a list filter: "所有" first, then the table's names, whose
// rows go into refs; "所有" chosen. Filling it sends no change signal.
void fillLookupFilter(ClientSession& session, LookupTable table, QComboBox& list, std::vector<int32_t>& refs);
// The row of the filter's chosen item; 0 for "所有".
int32_t chosenRef(const QComboBox& list, const std::vector<int32_t>& refs);
