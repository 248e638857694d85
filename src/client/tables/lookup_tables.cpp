/*
 * Holds each table's wire name and captions, one entry per table.
 */
#include "client/tables/lookup_tables.h"

namespace {

constexpr LookupTableTexts texts[] = {
    {"Category", "類別列表", "類別資料", "類別名稱:", "類別編號:"},
    {"Type", "屋型列表", "屋型資料", "屋型名稱:", "屋型編號:"},
    {"Direction", "座向列表", "座向資料", "座向名稱:", "座向編號:"},
    {"Detail", "細節列表", "細節資料", "細節名稱:", "細節編號:"},
    {"District", "地區列表", "地區資料", "地區名稱:", "地區編號:"},
};

}  // namespace

// Indexes by the enumerator's value, so the rows must stay in the enum's order: district, value 4,
// reads the fifth entry.
const LookupTableTexts& lookupTableTexts(LookupTable table) { return texts[static_cast<int>(table)]; }
