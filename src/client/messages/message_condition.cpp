/*
 * Turns the trimmed search text into a like-condition fragment, or nothing when the text is blank.
 */
#include "client/messages/message_condition.h"

#include "shared/format/blank_trim.h"
#include "shared/format/condition_quotes.h"

std::string messageSearchCondition(std::string_view typed) {
  typed = trimBlanks(typed, Blanks::whitespace);
  if (typed.empty()) return {};
  return " and message like '%" + quotedConditionText(typed) + "%'";
}
