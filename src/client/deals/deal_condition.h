#pragma once
// The filters of the sale-deal and rent-deal lists and the condition text of
// their list requests. What the user typed never changes the condition's
// shape: texts are trimmed and their quotes written twice, and the prices are
// read as numbers (thousands separators allowed) and written back as numbers.
// A price that is no number refuses the whole condition, so nothing is sent.
#include <cstdint>
#include <optional>
#include <string>

#include "shared/wire/list_requests.h"

// Texts are Big5 bytes as typed. district and type are the chosen rows'
// oids, 0 for "所有".
struct DealFilter {
  int32_t district = 0;
  int32_t type = 0;
  std::string building{}, floor{}, unit{}, buysell{}, priceFrom{}, priceTo{}, contact{}, tel{}, book{}, remark{}, agent{};
};

enum class DealPriceField { from, to };

struct DealCondition {
  std::string text;  // empty when no filter applies; else every piece begins " and "
  // The first price filter that is not a number; the text is then empty.
  std::optional<DealPriceField> refused;
};

// The sale-deal list matches a building name that contains the text and the
// contacts of a deal; the rent list a name that begins with it and the rent
// deal's own contact and telephone.
DealCondition buildDealCondition(DealKind kind, const DealFilter& filter);
