#include "platform/big5.h"

#include <gtest/gtest.h>

TEST(Big5, ConvertsBothWaysWithTrailBytesThatLookLikeAscii) {
  // 許 and 功 end in 0x5C, the backslash.
  EXPECT_EQ(big5("許功"), "\xB3\x5C\xA5\x5C");
  EXPECT_EQ(big5ToUtf8("\xB3\x5C\xA5\x5C"), "許功");
  EXPECT_EQ(big5("ADMIN"), "ADMIN");
}

TEST(Big5, RefusesTextsWithoutBig5Form) {
  EXPECT_FALSE(utf8ToBig5("\xF0\x9F\x98\x80").has_value());  // an emoji
  EXPECT_FALSE(utf8ToBig5("\xFF").has_value());              // not UTF-8
  EXPECT_EQ(utf8ToBig5("").value(), "");
}

TEST(Big5, ReplacesBytesThatAreNotBig5) {
  EXPECT_EQ(big5ToUtf8("A\xA4 B"), "A\xEF\xBF\xBD B");  // lead byte, bad trail
  EXPECT_EQ(big5ToUtf8("A\xA4"), "A\xEF\xBF\xBD");     // cut after a lead byte
}
