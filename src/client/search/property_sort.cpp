/*
 * Holds the sort list's captions and maps a header click to a sort index: a column with both
 * directions toggles ascending and descending, a few columns keep the current order, and any other
 * column sets index 0 (樓盤).
 */
#include "client/search/property_sort.h"

const std::array<const char*, propertySortCount> propertySortCaptions = {
    "樓盤",      "鎖匙 (順)", "鎖匙 (逆)", "面積 (順)", "面積 (逆)", "售價 (順) ", "售價 (逆)",
    "尺價 (順)", "尺價 (逆)", "租金 (順)", "租金 (逆)", "平台 (順)", "平台 (逆)", "更改時間",
};

namespace {

// Ascending index of the columns that sort both ways.
int ascendingSortOf(int column) {
  switch (column) {
    case 2: return 1;    // 鎖匙
    case 9: return 3;    // 面積
    case 10: return 5;   // 售(萬)
    case 11: return 7;   // 尺價
    case 12: return 9;   // 租(千)
    default: return -1;
  }
}

}  // namespace

int sortAfterHeaderClick(int column, int current) {
  const int ascending = ascendingSortOf(column);
  // Column 9 while on 3 gives 4; while on 4 or anything else it gives 3.
  if (ascending > 0) return current == ascending ? ascending + 1 : ascending;
  // These columns leave the order as it stands.
  if (column == 8 || (column >= 13 && column <= 15)) return current;
  return 0;
}
