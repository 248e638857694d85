#pragma once
// A date of the database: seconds since 1970-01-01 UTC in a 4-byte stamp;
// the stamp -1 stands for no date (null).
#include <cstdint>
#include <ctime>

class dbDateTime {
 public:
  int32_t stamp = -1;

  constexpr dbDateTime() = default;
  constexpr explicit dbDateTime(int32_t s) : stamp(s) {}

  static dbDateTime current() { return dbDateTime(static_cast<int32_t>(std::time(nullptr))); }

  constexpr bool isValid() const { return stamp != -1; }
  constexpr int32_t getStamp() const { return stamp; }
  constexpr void clear() { stamp = -1; }

  friend constexpr bool operator==(dbDateTime a, dbDateTime b) { return a.stamp == b.stamp; }
  friend constexpr auto operator<=>(dbDateTime a, dbDateTime b) { return a.stamp <=> b.stamp; }
};
