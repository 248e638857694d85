// The like of the condition language on its own: wildcards over Big5 characters.
#include <gtest/gtest.h>

#include "db/big5_like.h"
#include "platform/big5.h"

namespace {

// Each case gives a text, a pattern and the expected match. _ must consume a whole two-byte
// character, so 許 matches _ but not __, and 許a matches _a. The last two cases show that _ and %
// also match their own literal characters.
TEST(Big5Like, WildcardsCountWholeCharacters) {
  struct Case {
    std::string text, pattern;
    bool match;
  };
  const std::string hui = big5("許"), kung = big5("功"), yu = big5("于"), mong = big5("亡");
  const Case cases[] = {
      {"", "", true},
      {"", "%", true},
      {"", "_", false},
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"abc", "a%", true},
      {"abc", "%c", true},
      {"abc", "%b%", true},
      {"abc", "a_c", true},
      {"abc", "a_", false},
      {"abcbd", "%b_", true},
      {"aXbXc", "%X%X%", true},
      {hui, "_", true},
      {hui, "__", false},
      {hui + "a", "_a", true},
      {hui, "\\", false},
      {hui, "%\\", false},
      {kung + hui, "%" + hui, true},
      {kung, "%\\%", false},
      {mong, yu, false},
      {mong, "%" + yu + "%", false},
      {yu, yu, true},
      {"a_b", "a_b", true},
      {"a%b", "a%b", true},
  };
  // Both strings are turned back into UTF-8 for the failure message, because raw Big5 bytes would
  // not print readably.
  for (const auto& c : cases) EXPECT_EQ(big5Like(c.text, c.pattern), c.match) << big5ToUtf8(c.text) << " like " << big5ToUtf8(c.pattern);
}

}  // namespace
