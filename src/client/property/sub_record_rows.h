#pragma once
// The rows of the property editor's contact and event grids, and where a new
// event goes. Texts are Big5. Column 0 holds the row's oid, empty while the
// property is not saved; an event row keeps its stamp in a hidden column.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/wire/sub_record_wire.h"

// oid, name, telephone.
using ContactRow = std::array<std::string, 3>;
// oid, date ("YYYY/MM/DD"), employee's name, description, stamp in seconds.
using EventRow = std::array<std::string, 5>;
inline constexpr int eventStampColumn = 4;

ContactRow contactRow(const ContactEntry& entry);
EventRow eventRow(const EventEntry& entry);

// The oid text of column 0: empty for 0 (a row of a property not saved).
std::string oidText(oid_t oid);

// The data row a new event with this stamp takes in a grid whose rows run
// newest first: before the first row with an earlier stamp (so after rows of
// the same time), or after the last row.
std::size_t eventRowFor(const std::vector<int64_t>& rowStamps, int64_t stamp);

// The stamp kept in an event row's hidden column; 0 when it is no number.
int64_t rowStamp(const std::string& stampText);

// A property's version byte after one more change: it wraps from 255 to 0,
// as the server's does.
constexpr uint8_t nextVersion(uint8_t version) { return static_cast<uint8_t>(version + 1); }
