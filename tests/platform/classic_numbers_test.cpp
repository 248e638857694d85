// The C library's number formatting on one thread, whatever LC_NUMERIC says.
#include "platform/classic_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "support/decimal_comma_locale.h"

namespace {

// Formats with one decimal through snprintf, so the text shows which decimal separator the calling
// thread's locale gives at that moment.
std::string printed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

TEST(ClassicNumbers, PrintfWritesAPointWhileItLivesAndOnlyOnItsThread) {
  const ScopedDecimalComma comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  ASSERT_EQ(printed(1.5), "1,5");
  {
    const ClassicNumbers classic;
    EXPECT_EQ(printed(1.5), "1.5");
    std::string elsewhere;
    // The same call on another thread still writes a comma, so ClassicNumbers changes only the
    // thread that made it, and only while it lives.
    std::thread([&] { elsewhere = printed(1.5); }).join();
    EXPECT_EQ(elsewhere, "1,5");
  }
  EXPECT_EQ(printed(1.5), "1,5");
}

}  // namespace
