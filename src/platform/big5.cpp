#include "platform/big5.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// One conversion descriptor per direction and thread, opened on first use:
// opening one costs more than converting a short text. Returned in its
// initial state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t reset() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

enum class Direction { toBig5, fromBig5 };

iconv_t converter(Direction direction) {
  thread_local Converter toBig5("CP950", "UTF-8");
  thread_local Converter fromBig5("UTF-8", "CP950");
  Converter& chosen = direction == Direction::toBig5 ? toBig5 : fromBig5;
  return chosen.ok() ? chosen.reset() : reinterpret_cast<iconv_t>(-1);
}

// One conversion through iconv; nothing on an invalid or unconvertible input
// unless `replace` is set, which puts `replacement` in place of the bad
// sequence and skips one byte of it.
std::optional<std::string> convert(Direction direction, std::string_view in, bool replace,
                                   std::string_view replacement) {
  iconv_t cd = converter(direction);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.resize(in.size() * 2 + 16);
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  size_t written = 0;
  while (inLeft > 0) {
    char* outPtr = out.data() + written;
    size_t outLeft = out.size() - written;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    written = out.size() - outLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else if (replace) {
      out.resize(written);
      out.append(replacement);
      written = out.size();
      out.resize(written + inLeft * 2 + 16);
      ++inPtr;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      return std::nullopt;
    }
  }
  out.resize(written);
  return out;
}

}  // namespace

std::optional<std::string> utf8ToBig5(std::string_view utf8) {
  return convert(Direction::toBig5, utf8, false, {});
}

std::string big5ToUtf8(std::string_view big5) {
  return *convert(Direction::fromBig5, big5, true, "\xEF\xBF\xBD");
}

std::string big5(std::string_view utf8) {
  auto converted = utf8ToBig5(utf8);
  if (!converted) {
    std::fprintf(stderr, "text without a Big5 form: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}
