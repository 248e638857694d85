#include "client/messages/message_condition.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string messageSearchCondition(std::string_view typed) {
  while (!typed.empty() && isBlank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isBlank(typed.back())) typed.remove_suffix(1);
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
