// The operator's typed settings: what is accepted and what is refused.
#include <gtest/gtest.h>

#include "server/database/settings_check.h"

namespace {

// parseWholeNumber allows blanks around the digits and one leading sign. It gives no value for
// empty or blank text, letters, decimals, exponents, hex, doubled signs, inner blanks or
// full-width digits, nor for 2147483648, one past the int32_t maximum.
TEST(WholeNumberText, OnlyPlainDecimalWholeNumbersInRange) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"8001", 8001},       {" 42 ", 42},       {"+7", 7},           {"-3", -3},
      {"0", 0},             {"2147483647", 2147483647},              {"2147483648", std::nullopt},
      {"", std::nullopt},   {"  ", std::nullopt}, {"12a", std::nullopt}, {"1.0", std::nullopt},
      {"1e3", std::nullopt}, {"0x10", std::nullopt}, {"++1", std::nullopt}, {"+-1", std::nullopt},
      {"1 2", std::nullopt}, {"８０", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseWholeNumber(text), expected) << '"' << text << '"';
}

// applyTypedSettings checks port, page size and clients in that order and returns the first that
// fails, so {"port","x","x"} reports the port. The cases bound the port at 1 to 65535 and clients
// at 1 to 256.
TEST(TypedSettings, TheFirstBadValueIsNamedAndNothingIsWritten) {
  struct Case {
    TypedSettings typed;
    SettingsProblem problem;
  };
  const Case cases[] = {
      {{"8002", "10", "4"}, SettingsProblem::none},
      {{"1", "1", "1"}, SettingsProblem::none},
      {{"65535", "1000", "256"}, SettingsProblem::none},
      {{"0", "10", "4"}, SettingsProblem::port},
      {{"65536", "10", "4"}, SettingsProblem::port},
      {{"-80", "10", "4"}, SettingsProblem::port},
      {{"port", "x", "x"}, SettingsProblem::port},
      {{"8002", "0", "4"}, SettingsProblem::pageSize},
      {{"8002", "", "4"}, SettingsProblem::pageSize},
      {{"8002", "10", "0"}, SettingsProblem::clients},
      {{"8002", "10", "257"}, SettingsProblem::clients},
  };
  for (const Case& c : cases) {
    // Known values before each call, so a refused set of settings that still wrote any field would
    // show below.
    ServerSetup setup;
    setup.port = 8001;
    setup.maxCount = 32;
    setup.maxClient = 2;
    SettingsProblem problem = applyTypedSettings(c.typed, setup);
    EXPECT_EQ(problem, c.problem) << c.typed.port << " " << c.typed.pageSize << " " << c.typed.clients;
    if (problem == SettingsProblem::none) {
      EXPECT_EQ(setup.port, *parseWholeNumber(c.typed.port));
      EXPECT_EQ(setup.maxCount, *parseWholeNumber(c.typed.pageSize));
      EXPECT_EQ(setup.maxClient, *parseWholeNumber(c.typed.clients));
    } else {
      EXPECT_EQ(setup.port, 8001);
      EXPECT_EQ(setup.maxCount, 32);
      EXPECT_EQ(setup.maxClient, 2);
    }
  }
}

}  // namespace
