/*
 * Fixes the exact results of the two id helpers. idFollowing gives the next id only when the last
 * one reads as a whole decimal number whose successor still fits in 32 bits, and gives an empty
 * string otherwise. isCountingNumber accepts only digits with no leading zero, from 0 up to
 * 2147483647.
 */
#include "shared/rules/generated_id.h"

#include <gtest/gtest.h>

namespace {

// "007" reads as 7, so the next id is written "8" without zeros, and "-1" gives "0". "2147483647"
// gives nothing, because 2147483648 would not fit.
TEST(IdFollowing, OnlyAWholeDecimalNumberHasASuccessor) {
  struct Case {
    const char* last;
    const char* next;
  };
  const Case cases[] = {
      {"101", "102"}, {"999", "1000"}, {"007", "8"},  {"-1", "0"},
      {"A1", ""},     {"1A", ""},      {"", ""},      {" 5", ""},
      {"5 ", ""},     {"+5", ""},      {"1.5", ""},   {"2147483647", ""},
      {"99999999999", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(idFollowing(c.last), c.next) << '"' << c.last << '"';
}

// The ids compared as numbers: written as the server writes the ones it gives.
TEST(IsCountingNumber, DigitsWithoutALeadingZeroWithin32Bits) {
  for (const char* id : {"0", "7", "101", "1000", "2147483647"}) EXPECT_TRUE(isCountingNumber(id)) << id;
  for (const char* id : {"", "007", "-1", "+5", " 5", "12A45", "1.5", "2147483648", "12345678901"})
    EXPECT_FALSE(isCountingNumber(id)) << '"' << id << '"';
}

}  // namespace
