#include "shared/format/blank_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TrimCase { std::string text; Blanks blanks; std::string both; std::string start; };

// "\xA4\x20" would be a broken Big5 pair; "\xB4\x5C" and "\xA5\x40" are whole
// characters whose trail bytes look like ASCII and must never be taken off.
const std::vector<TrimCase> trimCases = {
  {"", Blanks::whitespace, "", ""},
  {"   ", Blanks::spaces, "", ""},
  {" \t\r\n\v\f", Blanks::whitespace, "", ""},
  {"  12 ", Blanks::spaces, "12", "12 "},
  {"\t12\t", Blanks::spaces, "\t12\t", "\t12\t"},
  {" \t12 \t", Blanks::spacesAndTabs, "12", "12 \t"},
  {"\r\n12\r\n", Blanks::spacesAndTabs, "\r\n12\r\n", "\r\n12\r\n"},
  {"\r\n 12 \n\t", Blanks::whitespace, "12", "12 \n\t"},
  {" a b ", Blanks::whitespace, "a b", "a b "},
  {" \xB4\x5C\xA5\x40 ", Blanks::spaces, "\xB4\x5C\xA5\x40", "\xB4\x5C\xA5\x40 "},
  {"\t\xA4\xA4\t", Blanks::whitespace, "\xA4\xA4", "\xA4\xA4\t"},
};

TEST(BlankTrim, TakesOnlyTheNamedBlanksOffTheEnds) {
  for (const TrimCase& c : trimCases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(std::string(trimBlanks(c.text, c.blanks)), c.both);
    EXPECT_EQ(std::string(trimStart(c.text, c.blanks)), c.start);
  }
}

}  // namespace
