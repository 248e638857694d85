#pragma once
// The amount typed into a new-deal dialog, checked before the dialog closes.
#include <string_view>

enum class DealAmountCheck {
  accepted,   // a number; an empty text is 0
  zero,       // exactly "0": the user has not typed an amount yet
  notNumber,  // refused: nothing may be sent
};

DealAmountCheck checkDealAmount(std::string_view text);
