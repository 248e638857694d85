/*
 * Builds contact and event grid rows from wire entries, and reads back the stamps that keep event
 * rows newest first.
 */
#include "client/property/sub_record_rows.h"

#include <charconv>

#include "shared/records/date_helpers.h"

ContactRow contactRow(const ContactEntry& entry) {
  return {oidText(entry.oid), entry.contact.name, entry.contact.tel};
}

EventRow eventRow(const EventEntry& entry) {
  const dbDateTime date = entry.event.transDate;
  return {oidText(entry.oid), formatDate(date), entry.employeeName, entry.event.description,
          std::to_string(date.getStamp())};
}

std::string oidText(oid_t oid) { return oid == 0 ? std::string() : std::to_string(oid); }

// Returns the first strictly older row: for rows stamped 30, 20, 20, 10, a new 20 gets row 3,
// after both 20s.
std::size_t eventRowFor(const std::vector<int64_t>& rowStamps, int64_t stamp) {
  for (std::size_t row = 0; row < rowStamps.size(); ++row)
    if (rowStamps[row] < stamp) return row;
  return rowStamps.size();
}

int64_t rowStamp(const std::string& stampText) {
  int64_t stamp = 0;
  const auto read = std::from_chars(stampText.data(), stampText.data() + stampText.size(), stamp);
  // Trailing characters or overflow give 0 as well, e.g. "12x".
  if (read.ec != std::errc() || read.ptr != stampText.data() + stampText.size()) return 0;
  return stamp;
}
