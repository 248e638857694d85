#pragma once
// The condition language's "like": case-sensitive, '%' any run of characters,
// '_' exactly one character, no escape character. Characters are Big5: a lead
// byte 0x81-0xFE takes the next byte with it, so a trail byte 0x5C or 0x5F
// (as in 許 or 功) is part of its character, never a wildcard.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

struct sqlite3;
class dbWorkDeadline;

bool big5Like(std::string_view text, std::string_view pattern);

// Byte length of the character starting at pos, as the match reads it: a
// lead byte takes the next byte with it, unless it is the last byte.
std::size_t big5CharLength(std::string_view s, std::size_t pos);

// The same match, giving up (nothing) once `expired` answers true. A pattern
// can cost the product of its length and the text's, so it is asked every
// few thousand steps.
std::optional<bool> big5LikeUntil(std::string_view text, std::string_view pattern,
                                  const std::function<bool()>& expired);

// Registers the match as the SQL function kestrelon_like(text, pattern) on
// the connection; NULL in gives NULL out. Past the deadline the function
// fails as an interrupted statement does. False when SQLite refuses it.
bool registerBig5Like(sqlite3* connection, const dbWorkDeadline& deadline);
inline constexpr const char* kBig5LikeFunction = "kestrelon_like";
