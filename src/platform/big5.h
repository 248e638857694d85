#pragma once
// Texts are Big5 (code page 950) bytes in records, in the database and on the
// wire; windows and source files use UTF-8. These convert at the edge.
#include <optional>
#include <string>
#include <string_view>

// UTF-8 to Big5. Nothing when the text has a character without a Big5 form
// or is not valid UTF-8.
std::optional<std::string> utf8ToBig5(std::string_view utf8);
// Big5 to UTF-8; a byte sequence that is not Big5 becomes U+FFFD.
std::string big5ToUtf8(std::string_view big5);
// A UTF-8 literal of the program's own texts in Big5 (the text must have a
// Big5 form; one that does not is a programming error and aborts).
std::string big5(std::string_view utf8);
// True when byte c starts a two-byte Big5 character.
constexpr bool isBig5LeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
