#pragma once
// concat: joins texts into one new string. Written out where a short prefix
// meets a temporary string: `"-" + std::string&&` inserts at the front of the
// temporary, which GCC 12 flags (-Wrestrict) in optimised builds.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

inline std::string concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string joined;
  joined.reserve(size);
  for (std::string_view part : parts) joined.append(part);
  return joined;
}
