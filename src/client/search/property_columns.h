#pragma once
// The columns of the property result grid: one row of a property list reply
// per grid row, column 0 the property's oid (1 pixel wide).
#include <array>
#include <string>

inline constexpr int propertyColumnCount = 16;

struct PropertyColumn {
  const char* caption;
  int width;
  // The widest value the column is sized for at the grid's font; none for
  // texts, which are cut with a visible "…" when longer than their column.
  const char* widest = nullptr;
};

extern const std::array<PropertyColumn, propertyColumnCount> propertyColumns;

// Columns from here on hold formatted numbers: drawn right-aligned, printed
// as numbers.
inline constexpr int firstNumberColumn = 9;
// The texts of one row, Big5 as the server sent them.
using PropertyRow = std::array<std::string, propertyColumnCount>;
