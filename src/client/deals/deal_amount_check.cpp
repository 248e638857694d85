/*
 * Only the exact text "0" counts as zero; " 0" or "0.0" goes to decimalFromText.
 */
#include "client/deals/deal_amount_check.h"

#include "shared/format/number_parsing.h"

DealAmountCheck checkDealAmount(std::string_view text) {
  if (text == "0") return DealAmountCheck::zero;
  return decimalFromText(text) ? DealAmountCheck::accepted : DealAmountCheck::notNumber;
}
