#include "client/messages/message_condition.h"

#include "shared/format/blank_trim.h"

std::string messageSearchCondition(std::string_view typed) {
  typed = trimBlanks(typed, Blanks::whitespace);
  if (typed.empty()) return {};
  std::string condition = " and message like '%";
  // No Big5 trail byte is a quote (they are 0x40-0x7E and 0xA1-0xFE), so
  // every quote byte is a typed quote.
  for (char c : typed) {
    condition += c;
    if (c == '\'') condition += '\'';
  }
  condition += "%'";
  return condition;
}
