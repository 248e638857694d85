#include "platform/big5.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// One conversion through iconv; nothing on an invalid or unconvertible input
// unless `replace` is set, which puts `replacement` in place of the bad
// sequence and skips one byte of it.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in,
                                   bool replace, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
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
      iconv_close(cd);
      return std::nullopt;
    }
  }
  iconv_close(cd);
  out.resize(written);
  return out;
}

}  // namespace

std::optional<std::string> utf8ToBig5(std::string_view utf8) {
  return convert("CP950", "UTF-8", utf8, false, {});
}

std::string big5ToUtf8(std::string_view big5) {
  return *convert("UTF-8", "CP950", big5, true, "\xEF\xBF\xBD");
}

std::string big5(std::string_view utf8) {
  auto converted = utf8ToBig5(utf8);
  if (!converted) {
    std::fprintf(stderr, "text without a Big5 form: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}
