#include "db/big5_like.h"

#include <sqlite3.h>

#include <cstddef>

#include "db/work_deadline.h"
#include "platform/big5.h"

std::size_t big5CharLength(std::string_view s, std::size_t pos) {
  return isBig5LeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

namespace {

void likeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // Texts are stored as they are; reading them as blobs keeps their bytes.
  const auto* text = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  std::size_t textSize = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
  const auto* pattern = static_cast<const char*>(sqlite3_value_blob(argv[1]));
  std::size_t patternSize = static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
  const auto* deadline = static_cast<const dbWorkDeadline*>(sqlite3_user_data(context));
  const std::optional<bool> match = big5LikeUntil(std::string_view(text ? text : "", textSize),
                                                  std::string_view(pattern ? pattern : "", patternSize),
                                                  [deadline] { return deadline->passed(); });
  if (!match) {
    sqlite3_result_error(context, "interrupted: the command's time for database work ran out", -1);
    sqlite3_result_error_code(context, SQLITE_INTERRUPT);
    return;
  }
  sqlite3_result_int(context, *match ? 1 : 0);
}

// Steps between two questions whether the time ran out: a clock read per
// step would cost more than the step.
constexpr unsigned kStepsPerCheck = 4096;
}  // namespace

bool big5Like(std::string_view text, std::string_view pattern) { return *big5LikeUntil(text, pattern, {}); }

std::optional<bool> big5LikeUntil(std::string_view text, std::string_view pattern,
                                  const std::function<bool()>& expired) {
  std::size_t t = 0, p = 0;
  // Where the last '%' was, and the text position it is trying to cover up to.
  std::size_t starPattern = std::string_view::npos, starText = 0;
  unsigned steps = 0;
  while (t < text.size()) {
    if (++steps == kStepsPerCheck) {
      steps = 0;
      if (expired && expired()) return std::nullopt;
    }
    if (p < pattern.size() && pattern[p] == '%') {
      starPattern = p++;
      starText = t;
      continue;
    }
    if (p < pattern.size()) {
      std::size_t pl = big5CharLength(pattern, p), tl = big5CharLength(text, t);
      if (pattern[p] == '_' || pattern.substr(p, pl) == text.substr(t, tl)) {
        p += pl;
        t += tl;
        continue;
      }
    }
    if (starPattern == std::string_view::npos) return false;
    // Let the last '%' take one more character and try again after it.
    starText += big5CharLength(text, starText);
    t = starText;
    p = starPattern + 1;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

bool registerBig5Like(sqlite3* connection, const dbWorkDeadline& deadline) {
  return sqlite3_create_function_v2(connection, kBig5LikeFunction, 2,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    const_cast<dbWorkDeadline*>(&deadline), likeFunction, nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
}
