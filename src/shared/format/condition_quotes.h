#pragma once
// A typed text as it stands inside '...' in a condition text: every quote is
// written twice, so what the user types stays one quoted pattern. No Big5
// trail byte is a quote (they are 0x40-0x7E and 0xA1-0xFE), so every quote
// byte is a typed quote.
#include <string>
#include <string_view>

inline std::string quotedConditionText(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (const char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted;
}
