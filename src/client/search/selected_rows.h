#pragma once
// The rows the user picked with the right mouse button, gathered across
// pages and searches and identified by the oid text of column 0. They are
// what 列印 prints when there are any.
#include <string>
#include <vector>

#include "client/search/property_columns.h"

class SelectedRows {
 public:
  const std::vector<PropertyRow>& rows() const { return rows_; }
  int size() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  bool contains(const std::string& oid) const;

  // Selects the row, or unselects it when it is selected already; true when
  // it is selected afterwards.
  bool toggle(const PropertyRow& row);
  // A changed property's new texts replace its selected row, if any.
  void replace(const PropertyRow& row);
  // A deleted property leaves the selection.
  void remove(const std::string& oid);
  void clear() { rows_.clear(); }

 private:
  std::vector<PropertyRow>::iterator find(const std::string& oid);
  std::vector<PropertyRow> rows_;
};
