/*
 * Trims white space by finding the first and the last non-space characters. An empty or all-space
 * text gives an empty string, because first is then not before last.
 */
#include "server/backup/trim.h"

#include <algorithm>
#include <cctype>

std::string trimSpaces(const std::string& text) {
  const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
  const auto first = std::find_if(text.begin(), text.end(), notSpace);
  const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
  return first < last ? std::string(first, last) : std::string();
}
