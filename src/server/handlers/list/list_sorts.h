#pragma once
// The orders a client can ask of the paged lists, as sort keys for
// dbQuery::orderBy. An empty text adds no order: the rows come in the order
// the selection holds them. Ties are broken by oid in the database layer, so
// pages never repeat or skip rows.
#include <cstdint>
#include <string_view>

// Buildings: the index is the grid column (the oid column is 0), negative
// for the other way round; 0 and anything outside -7..7 add no order.
std::string_view buildingSortKeys(int8_t sort);

// Properties: the item of the client's sort list. The area orders follow the
// area kind the client shows (gross: area and averagePrice; net: realArea
// and averageReal). Any other index lists the latest changed first.
std::string_view propertySortKeys(int32_t sort, bool grossArea);

// Sale and rent deals: the grid column, negative for the other way round.
// Column 1 (the date) lists the newest first when positive; column 10 (the
// unit price) sorts by the deal's price like column 9. 0 and anything outside
// -12..12 add no order.
std::string_view dealSortKeys(int8_t sort);

// The latest first, by a date field.
inline constexpr std::string_view latestChangedFirst = "lastUpdate desc";
inline constexpr std::string_view newestFirst = "transDate desc";
