#pragma once
// The message list's search text as a condition for the server. Whatever the
// user types stays inside one quoted pattern: quotes are written twice, so a
// typed text can never close the literal and change the condition's shape.
#include <string>
#include <string_view>

// " and message like '%" + text + "%'" for a text (Big5) that is not blank
// once trimmed; otherwise the empty text.
std::string messageSearchCondition(std::string_view typed);
