/*
 * Removes a leading word "and" from a client's condition and adds the rest to the query as a
 * conjunct of its own; a blank text adds nothing.
 */
#include "server/handlers/list/client_condition.h"

#include <cctype>

#include "shared/format/blank_trim.h"

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool startsWithWordAnd(std::string_view text) {
  if (text.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != "and"[i]) return false;
  // "and" must be a whole word: "and x" and "AND(" match, "android" does not.
  return text.size() == 3 || !isWordChar(text[3]);
}

}  // namespace

void addClientCondition(dbQuery& query, std::string_view text) {
  text = trimStart(text, Blanks::whitespace);
  if (startsWithWordAnd(text)) {
    text.remove_prefix(3);
    // "and" with nothing after it is left for the compiler to refuse.
    if (trimStart(text, Blanks::whitespace).empty()) text = "and";
  }
  if (trimStart(text, Blanks::whitespace).empty()) return;
  query.andAlso(text);
}
