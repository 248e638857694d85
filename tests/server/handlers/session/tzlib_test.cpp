/*
 * TZlib copies between streams, compressing or decompressing, and reports progress in percent
 * through OnProgress; it ends each call by passing a text and a code to OnError, even on success.
 * The tests check a round trip over several sizes, the zlib codes that damaged input yields, and
 * that setAborted called inside the progress handler stops compression with userAbort.
 */
#include "server/handlers/session/tzlib.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Builds exactly size bytes of the numbers i*7919 mod 100003 with spaces between, e.g. "0 7919
// 15838 ...", and resize cuts the last number short.
std::string sample(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i * 7919 % 100003) + ' ';
  text.resize(size);
  return text;
}

struct Outcome {
  std::vector<unsigned> percents;
  std::vector<std::pair<std::string, int>> errors;
};

// The handlers capture outcome by reference, so it must outlive every call they see; the
// damaged-stream loop calls watch again so they point at each case's fresh outcome.
void watch(TZlib& zlib, Outcome& outcome) {
  zlib.OnProgress = [&](TZlib&, unsigned percent) { outcome.percents.push_back(percent); };
  zlib.OnError = [&](TZlib&, const std::string& text, int code) { outcome.errors.emplace_back(text, code); };
}

TEST(TZlib, RoundTripReportsProgressAndSuccess) {
  // Sizes 0 and 1 show that even empty input ends at 100 percent and Success.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300'000}}) {
    SCOPED_TRACE(size);
    const std::string original = sample(size);
    std::istringstream source(original);
    std::stringstream packed;
    TZlib zlib;
    Outcome outcome;
    watch(zlib, outcome);
    ASSERT_EQ(zlib.compress(source, packed, 6), 0);
    EXPECT_EQ(outcome.errors, (std::vector<std::pair<std::string, int>>{{"Success", 0}}));
    ASSERT_FALSE(outcome.percents.empty());
    EXPECT_EQ(outcome.percents.back(), 100u);
    EXPECT_TRUE(std::is_sorted(outcome.percents.begin(), outcome.percents.end()));
    EXPECT_EQ(packed.tellp(), 0);  // the destination is rewound

    std::ostringstream unpacked;
    ASSERT_EQ(zlib.decompress(packed, unpacked), 0);
    EXPECT_EQ(unpacked.str(), original);
  }
}

TEST(TZlib, DamagedStreamsAreZlibErrors) {
  std::istringstream source(sample(50'000));
  std::stringstream packed;
  TZlib zlib;
  ASSERT_EQ(zlib.compress(source, packed, 9), 0);
  const std::string whole = packed.str();

  struct Case {
    const char* what;
    std::string stream;
    int result;
  } cases[] = {{"truncated", whole.substr(0, whole.size() / 2), Z_BUF_ERROR},
               {"not zlib", "this is not a zlib stream", Z_DATA_ERROR},
               {"empty", "", Z_BUF_ERROR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream damaged(c.stream);
    std::ostringstream out;
    Outcome outcome;
    watch(zlib, outcome);
    EXPECT_EQ(zlib.decompress(damaged, out), c.result);
    EXPECT_EQ(outcome.errors, (std::vector<std::pair<std::string, int>>{{"Zlib Error", c.result}}));
  }
}

TEST(TZlib, AbortFromTheProgressEventStopsTheOperation) {
  std::istringstream source(sample(100'000));
  std::stringstream packed;
  TZlib zlib;
  Outcome outcome;
  watch(zlib, outcome);
  // This replaces the progress handler that watch installed, so only the error text and code reach
  // outcome.
  zlib.OnProgress = [&](TZlib& sender, unsigned) { sender.setAborted(true); };
  EXPECT_EQ(zlib.compress(source, packed, 6), TZlib::userAbort);
  EXPECT_EQ(outcome.errors, (std::vector<std::pair<std::string, int>>{{"User Abort", -7}}));
  EXPECT_EQ(zlib.result(), TZlib::userAbort);
}

}  // namespace
