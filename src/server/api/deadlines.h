#pragma once
// Deadlines of the serve loop and of the accepting side, any of which may be
// none (no limit).
#include <algorithm>
#include <chrono>
#include <optional>

// The end of a time limit that starts at `start`; none for a negative limit.
inline std::optional<std::chrono::steady_clock::time_point> deadlineAfter(std::chrono::steady_clock::time_point start,
                                                                          std::chrono::milliseconds limit) {
  if (limit < std::chrono::milliseconds::zero()) return std::nullopt;
  return start + limit;
}

inline std::optional<std::chrono::steady_clock::time_point> earlier(
    std::optional<std::chrono::steady_clock::time_point> a, std::optional<std::chrono::steady_clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}
