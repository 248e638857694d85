#include "server/handlers/list/client_condition.h"

#include <cctype>

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool startsWithWordAnd(std::string_view text) {
  if (text.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != "and"[i]) return false;
  return text.size() == 3 || !isWordChar(text[3]);
}

}  // namespace

void addClientCondition(dbQuery& query, std::string_view text) {
  text = trimLeft(text);
  if (startsWithWordAnd(text)) {
    text.remove_prefix(3);
    // "and" with nothing after it is left for the compiler to refuse.
    if (trimLeft(text).empty()) text = "and";
  }
  if (trimLeft(text).empty()) return;
  query.andAlso(text);
}
