#include "shared/protocol/string_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sizes = std::vector<std::size_t>;

TEST(StringArena, NullAndEmptyTextsShareOneEmptyStringAndTakeNoRoom) {
  tolvarBuffer arena;
  const char* fromNull = arena.put(nullptr);
  EXPECT_STREQ(fromNull, "");
  EXPECT_EQ(arena.put(""), fromNull);
  // Still room for 510 characters in the first block: nothing was taken.
  std::string fits(510, 'a');
  arena.put(fits.c_str());
  EXPECT_EQ(arena.blockSizes(), Sizes{512});
}

TEST(StringArena, ATextThatFillsTheBlockGoesToANewBlockJustLargeEnough) {
  tolvarBuffer arena;
  std::string text(511, 'x');  // 511 + 1 is not less than 512
  const char* copy = arena.put(text.c_str());
  EXPECT_EQ(copy, text);
  EXPECT_EQ(arena.blockSizes(), (Sizes{512, 513}));
}

TEST(StringArena, TextsStayValidAcrossNewBlocksUntilReset) {
  tolvarBuffer arena;
  const char* first = arena.put("first");
  std::string large(2000, 'L');
  const char* second = arena.put(large.c_str());
  const char* third = arena.put("third");
  EXPECT_STREQ(first, "first");
  EXPECT_EQ(second, large);
  EXPECT_STREQ(third, "third");
  // A new block is made just large enough to hold the text at the offset
  // reached in the block before: 6 + 2000 + 2, then 2007 + 5 + 2.
  EXPECT_EQ(arena.blockSizes(), (Sizes{512, 2008, 2014}));
}

TEST(StringArena, ResetStartsAgainInTheFirstBlockAndReusesTheChain) {
  tolvarBuffer arena;
  const char* before = arena.put("before");
  std::string large(700, 'b');
  arena.put(large.c_str());
  arena.reset();
  const char* after = arena.put("AFTER!");
  EXPECT_EQ(after, before);
  EXPECT_STREQ(before, "AFTER!");
  // The second block (7 + 700 + 2 bytes) is reused for the next large text.
  std::string again(600, 'c');
  const char* reused = arena.put(again.c_str());
  EXPECT_EQ(reused, again);
  EXPECT_EQ(arena.blockSizes(), (Sizes{512, 709}));
}

}  // namespace
