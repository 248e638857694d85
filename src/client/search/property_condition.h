#pragma once
// The criteria of the property search and the condition text of the list
// request built from them. User texts never change the shape of the
// condition: a quote in a text criterion is written twice, and a number
// criterion must read as a number, which is then written in its plain form.
#include <cstdint>
#include <optional>
#include <string>

// The number boxes of the criteria panel, so a refused one can be named.
enum class NumberCriterion {
  priceFrom, priceTo, rentFrom, rentTo, areaFrom, areaTo,
  averagePriceFrom, averagePriceTo, averageRentFrom, averageRentTo,
};

// Texts are Big5 bytes as typed; they are trimmed here. A lookup is the oid
// of the chosen row, 0 for "所有" (no restriction).
struct PropertyCriteria {
  int32_t category = 0;
  int32_t type = 0;
  int32_t direction = 0;
  int32_t detail = 0;
  int32_t district = 0;
  std::string building, floor, unit, ss, key, book, ownerName, remark, hint;
  std::string priceFrom, priceTo, rentFrom, rentTo, areaFrom, areaTo;
  std::string averagePriceFrom, averagePriceTo, averageRentFrom, averageRentTo;
  std::string contact, tel;
  bool grossArea = true;  // "建築" compares area, "實用" realArea
};

struct PropertyCondition {
  std::string text;  // empty when no criterion applies
  // The first number box whose text is not a number; the text is then empty.
  std::optional<NumberCriterion> refused;
};

PropertyCondition buildPropertyCondition(const PropertyCriteria& criteria);
