#pragma once
// The number of rows a paged list carries per reply. One value for the whole
// process: 32 until the server window loads its settings, then whatever the
// settings hold. Every list request reads it afresh.
#include <cstdint>

inline constexpr int32_t defaultListPageSize = 32;

int32_t listPageSize();
// Called by the server window at start-up and whenever the settings are stored.
void setListPageSize(int32_t rows);
