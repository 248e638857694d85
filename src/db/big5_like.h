#pragma once
// The condition language's "like": case-sensitive, '%' any run of characters,
// '_' exactly one character, no escape character. Characters are Big5: a lead
// byte 0x81-0xFE takes the next byte with it, so a trail byte 0x5C or 0x5F
// (as in 許 or 功) is part of its character, never a wildcard.
#include <string_view>

struct sqlite3;

bool big5Like(std::string_view text, std::string_view pattern);

// Registers big5Like as the SQL function kestrelon_like(text, pattern) on the
// connection; NULL in gives NULL out. False when SQLite refuses it.
bool registerBig5Like(sqlite3* connection);
inline constexpr const char* kBig5LikeFunction = "kestrelon_like";
