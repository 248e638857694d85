#pragma once
// The sort orders of the property search (the index is what the list
// request carries) and the order a click on a result column header picks.
#include <array>

inline constexpr int propertySortCount = 14;
// Captions of the sort list, in index order.
extern const std::array<const char*, propertySortCount> propertySortCaptions;

// The sort index after a click on the header of grid column `column`, the
// list standing on `current`: a sortable column sorts ascending, and
// descending on a second click.
int sortAfterHeaderClick(int column, int current);
