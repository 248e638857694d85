/*
 * Keeps the picked rows in the order they were picked, matched by the oid text in column 0. Every
 * lookup is a linear scan, and toggle keeps at most one row per oid.
 */
#include "client/search/selected_rows.h"

#include <algorithm>

std::vector<PropertyRow>::iterator SelectedRows::find(const std::string& oid) {
  return std::find_if(rows_.begin(), rows_.end(), [&](const PropertyRow& row) { return row[0] == oid; });
}

bool SelectedRows::contains(const std::string& oid) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const PropertyRow& row) { return row[0] == oid; });
}

bool SelectedRows::toggle(const PropertyRow& row) {
  const auto at = find(row[0]);
  if (at != rows_.end()) {
    rows_.erase(at);
    return false;
  }
  rows_.push_back(row);
  return true;
}

// Only a row already selected is updated; an unselected property is not added.
void SelectedRows::replace(const PropertyRow& row) {
  const auto at = find(row[0]);
  if (at != rows_.end()) *at = row;
}

void SelectedRows::remove(const std::string& oid) {
  const auto at = find(oid);
  if (at != rows_.end()) rows_.erase(at);
}
