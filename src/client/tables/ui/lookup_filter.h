#pragma once
// A lookup table (districts, types, ...) offered as a list window's filter.
#include <QStringList>

#include <cstdint>
#include <vector>

#include "client/tables/lookup_tables.h"

class ClientSession;
class QComboBox;

// A filter's items after "所有" and the rows behind them, in order.
struct LookupChoices {
  QStringList names;
  std::vector<int32_t> rows;
};

// The table's names and rows as the server lists them; none when the
// exchange failed.
LookupChoices fetchLookupChoices(ClientSession& session, LookupTable table);
// The filter shows "所有" and then the choices, whose rows go into refs;
// "所有" chosen. Filling it sends no change signal.
void setLookupFilter(const LookupChoices& choices, QComboBox& list, std::vector<int32_t>& refs);
// A lookup table as a list filter, fetched from the server.
void fillLookupFilter(ClientSession& session, LookupTable table, QComboBox& list, std::vector<int32_t>& refs);
// The row of the filter's chosen item; 0 for "所有".
int32_t chosenRef(const QComboBox& list, const std::vector<int32_t>& refs);
