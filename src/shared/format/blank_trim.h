#pragma once
// A text without the blanks at its ends. Which bytes count as blanks depends
// on where the text comes from, so the caller names the set. Every set holds
// ASCII control and space bytes only, and no Big5 trail byte (0x40-0x7E,
// 0xA1-0xFE) is one of them, so Big5 texts are safe to scan byte by byte.
#include <string_view>

enum class Blanks {
  spaces,         // ' ' only: number texts and deal criteria
  spacesAndTabs,  // ' ' and '\t': one-line entries such as settings
  whitespace,     // ' ', '\t', '\n', '\v', '\f', '\r': pasted or file texts
};

constexpr std::string_view blankBytes(Blanks blanks) {
  switch (blanks) {
    case Blanks::spaces: return " ";
    case Blanks::spacesAndTabs: return " \t";
    case Blanks::whitespace: break;
  }
  return " \t\n\v\f\r";
}

// The text without the given blanks at its start.
constexpr std::string_view trimStart(std::string_view text, Blanks blanks) {
  const std::size_t first = text.find_first_not_of(blankBytes(blanks));
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The text without the given blanks at either end.
constexpr std::string_view trimBlanks(std::string_view text, Blanks blanks) {
  text = trimStart(text, blanks);
  return text.substr(0, text.find_last_not_of(blankBytes(blanks)) + 1);
}
