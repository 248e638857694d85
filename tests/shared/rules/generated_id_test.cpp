#include "shared/rules/generated_id.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
