#pragma once
// The first step of compiling a condition text: its pieces (texts and bound
// values) cut into tokens. Raises QueryError on a text the language has no
// token for, a literal too long, or a condition too long; the field
// "password" is refused here, so no condition can name it.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/query.h"

namespace dbquery {

enum class TokenKind { Ident, Integer, Real, String, Param, Symbol, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // identifier, symbol, or a string literal's value
  dbQuery::Value value;
};

// Raised while compiling; becomes dbCompiledQuery::error.
struct QueryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words compare without regard to ASCII case.
bool sameWord(std::string_view a, std::string_view b);

// Appends the tokens of a text (no End token).
void tokenizeText(std::string_view text, std::vector<Token>& out);

// The tokens of one conjunct, ended by a token of kind End.
std::vector<Token> tokenize(const dbQuery::Conjunct& conjunct);

}  // namespace dbquery
