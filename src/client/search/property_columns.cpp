#include "client/search/property_columns.h"

// The amounts' widest values: an area's 16 bits, the editor's highest price,
// and for the unbounded amounts the highest an agency meets (a wider one
// widens its column when a page shows it).
const std::array<PropertyColumn, propertyColumnCount> propertyColumns = {{
    {"ID", 1},
    {"類別", 60},
    {"鎖匙", 50},
    {"地區", 100},
    {"樓盤", 160},
    {"屋型", 80},
    {"細節", 80},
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
