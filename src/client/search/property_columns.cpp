#include "client/search/property_columns.h"

const std::array<PropertyColumn, propertyColumnCount> propertyColumns = {{
    {"ID", 1},     {"類別", 60},   {"鎖匙", 50},   {"地區", 100}, {"樓盤", 160}, {"屋型", 80},
    {"細節", 80},  {"層數", 50},   {"單位", 50},   {"面積", 50},  {"售(萬)", 50}, {"尺價", 60},
    {"租(千)", 50}, {"平台", 50},  {"天台", 50},   {"車位", 50},
}};
