#pragma once
// A typed Big5 text without the blanks around it. Only ' ' counts as a
// blank: no Big5 trail byte is one, so the bytes are safe to scan.
#include <string>
#include <string_view>

inline std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}
