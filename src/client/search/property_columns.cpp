#include "client/search/property_columns.h"

// The amounts' widest values: an area's 16 bits, the editor's highest price,
// and for the unbounded amounts the highest an agency meets (a wider one
// widens its column when a page shows it). The district, type and detail
// columns give up the room the amounts take, so the grid still fits a
// 1024-pixel screen; their names are short, and a longer one ends in "…".
const std::array<PropertyColumn, propertyColumnCount> propertyColumns = {{
    {"ID", 1},
    {"類別", 60},
    {"鎖匙", 50},
    {"地區", 80},
    {"樓盤", 160},
    {"屋型", 70},
    {"細節", 70},
    {"層數", 50},
    {"單位", 50},
    {"面積", 50, "32,767"},
    {"售(萬)", 50, "100,000.00"},
    {"尺價", 60, "999,999"},
    {"租(千)", 50, "99,999.99"},
    {"平台", 50, "99,999"},
    {"天台", 50, "99,999"},
    {"車位", 50},
}};
