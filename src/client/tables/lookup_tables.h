#pragma once
// The five lookup tables (categories, types, directions, details,
// districts) are kept by one list window and one edit dialog; a table
// differs only in the name it is sent under and in its captions.
#include <array>

enum class LookupTable { category, type, direction, detail, district };

struct LookupTableTexts {
  const char* tableName;      // as sent on the wire: "Type"
  const char* listCaption;    // "屋型列表"
  const char* dialogCaption;  // "屋型資料"
  const char* nameLabel;      // "屋型名稱:"
  const char* idLabel;        // "屋型編號:"
};

// UTF-8 captions; the table name is ASCII.
const LookupTableTexts& lookupTableTexts(LookupTable table);

inline constexpr std::array<LookupTable, 5> allLookupTables = {
    LookupTable::category, LookupTable::type, LookupTable::direction, LookupTable::detail, LookupTable::district};
