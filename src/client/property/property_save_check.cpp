/*
 * Checks the editor's entries in screen order and returns the first refusal, with its message and
 * where the focus goes. Any box whose text is no number gives the generic number error, with the
 * focus left where it is.
 */
#include "client/property/property_save_check.h"

#include "client/property/entry_numbers.h"

namespace {

constexpr std::string_view numberError = "整數數值錯誤.";

// An area must read as a whole number from 1 to maxArea; "0" or "40000" gives the field's own
// message and moves the focus to that field.
std::optional<EntryRefusal> checkArea(const std::string& text, std::string_view message, EntryFocus focus) {
  const std::optional<int32_t> area = wholeFromText(text);
  if (!area) return EntryRefusal{numberError, EntryFocus::stay};
  if (*area < 1 || *area > maxArea) return EntryRefusal{message, focus};
  return std::nullopt;
}

// Any negative item means nothing is chosen in that list.
std::optional<EntryRefusal> checkChoice(int item, std::string_view message, EntryFocus focus) {
  if (item < 0) return EntryRefusal{message, focus};
  return std::nullopt;
}

}  // namespace

std::optional<EntryRefusal> checkPropertyEntries(const PropertyEntries& e) {
  if (!e.buildingChosen) return EntryRefusal{"請按 [尋找] 鈕選擇樓盤.", EntryFocus::searchButton};
  if (auto refusal = checkArea(e.area, "建築尺數錯誤.", EntryFocus::area)) return refusal;
  if (auto refusal = checkArea(e.realArea, "實用尺數錯誤.", EntryFocus::realArea)) return refusal;
  // The loop below reads the price again as a float, which also refuses what the upper bound lets
  // through, such as a huge negative value.
  const std::optional<double> price = decimalFromText(e.price);
  if (!price) return EntryRefusal{numberError, EntryFocus::stay};
  if (*price > maxPrice) return EntryRefusal{"售價太大錯誤.", EntryFocus::price};
  // Rents (in thousands), terraces and roofs may have decimals as prices do;
  // each amount goes into a 4-byte float.
  for (const std::string* amount : {&e.price, &e.rent, &e.garden, &e.pool})
    if (!floatFromText(*amount)) return EntryRefusal{numberError, EntryFocus::stay};
  if (auto refusal = checkChoice(e.category, "請選擇類別.", EntryFocus::category)) return refusal;
  if (auto refusal = checkChoice(e.type, "請選擇屋型.", EntryFocus::type)) return refusal;
  if (auto refusal = checkChoice(e.direction, "請選擇座向.", EntryFocus::direction)) return refusal;
  return checkChoice(e.detail, "請選擇細節.", EntryFocus::detail);
}
