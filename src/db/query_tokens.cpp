/*
 * Splits a query conjunct into tokens. Text pieces are scanned into identifiers, integers, reals,
 * quoted strings and symbols, and bound value pieces become parameter tokens carrying their value.
 * Bad input raises QueryError: a malformed or out-of-range number, an unbalanced quote, an
 * over-long literal, too many tokens, an unknown character, or any identifier spelled password in
 * any case.
 */
#include "db/query_tokens.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace dbquery {

namespace {

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads digits, then an optional fraction, then an optional exponent. For example, "12" becomes an
// Integer, while ".5" and "1e5" become Reals.
std::size_t scanNumber(std::string_view text, std::size_t i, std::vector<Token>& out) {
  std::size_t start = i;
  bool real = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '.') {
    real = true;
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  // The exponent is taken only when a digit follows the optional sign, so with "2e+" the index
  // stays at 'e'.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      real = true;
      i = j;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
  }
  // A letter, digit or underscore right after the number is an error, so "3x" and "2e+" fail here
  // instead of splitting into a number and an identifier.
  if (i < text.size() && isIdentChar(text[i])) throw QueryError("malformed number");
  std::string_view digits = text.substr(start, i - start);
  Token t;
  // from_chars does not look at the locale, so a decimal comma never applies.
  if (real) {
    double d = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) throw QueryError("malformed number");
    t.kind = TokenKind::Real;
    t.value = d;
  } else {
    int64_t n = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // An integer past the int64 range, such as 9223372036854775808, fails here.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) throw QueryError("number out of range");
    t.kind = TokenKind::Integer;
    t.value = n;
  }
  out.push_back(std::move(t));
  return i;
}

// Longer than any stored text a user searches for; a "like" costs the
// product of its pattern's length and the text's, so a longer literal only
// buys a longer search.
constexpr std::size_t kMaxLiteralBytes = 1024;

std::size_t scanString(std::string_view text, std::size_t i, std::vector<Token>& out) {
  std::string value;
  ++i;  // opening quote
  for (;;) {
    if (i >= text.size()) throw QueryError("unbalanced quote");
    // The length is checked before each character is appended. A literal of 1024 bytes passes, but
    // one of 1025 bytes fails on the step after its last byte, even when that step is the closing
    // quote.
    if (value.size() > kMaxLiteralBytes) throw QueryError("text literal too long");
    if (text[i] == '\'') {
      // Two quotes in a row stand for one quote, so 'it''s' yields it's.
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        value += '\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    value += text[i++];
  }
  Token t;
  t.kind = TokenKind::String;
  t.text = std::move(value);
  out.push_back(std::move(t));
  return i;
}

// Far more than any list's criteria take; a longer text would only cost the
// worker time before SQLite refused it.
constexpr std::size_t kMaxTokens = 10000;

}  // namespace

// Compares byte by byte with tolower, so the match ignores case; strings of different lengths
// never match.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void tokenizeText(std::string_view text, std::vector<Token>& out) {
  static const char* const twoCharSymbols[] = {"<>", "<=", ">=", "!="};
  std::size_t i = 0;
  while (i < text.size()) {
    // The limit is checked before every character, whitespace included, against the tokens
    // collected so far across all pieces.
    if (out.size() > kMaxTokens) throw QueryError("condition too long");
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (isIdentStart(c)) {
      std::size_t start = i;
      while (i < text.size() && isIdentChar(text[i])) ++i;
      Token t;
      t.kind = TokenKind::Ident;
      t.text = std::string(text.substr(start, i - start));
      if (sameWord(t.text, "password")) throw QueryError("the field password cannot be named");
      out.push_back(std::move(t));
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      i = scanNumber(text, i, out);
    } else if (c == '\'') {
      i = scanString(text, i, out);
    } else {
      Token t;
      t.kind = TokenKind::Symbol;
      // Two-character symbols are tried first, so "<=" stays one token instead of "<" and "=".
      for (const char* s : twoCharSymbols)
        if (text.substr(i, 2) == s) t.text = s;
      if (t.text.empty()) {
        if (std::string_view("=<>+-*/(),.[]:").find(c) == std::string_view::npos)
          throw QueryError(std::string("unexpected character '") + c + "'");
        t.text = std::string(1, c);
      }
      i += t.text.size();
      out.push_back(std::move(t));
    }
  }
}

std::vector<Token> tokenize(const dbQuery::Conjunct& conjunct) {
  std::vector<Token> tokens;
  for (const auto& piece : conjunct) {
    if (piece.isValue) {
      Token t;
      t.kind = TokenKind::Param;
      t.value = piece.value;
      tokens.push_back(std::move(t));
    } else {
      tokenizeText(piece.text, tokens);
    }
  }
  // A default-constructed Token closes every list, even for an empty conjunct.
  tokens.push_back(Token{});
  return tokens;
}

}  // namespace dbquery
