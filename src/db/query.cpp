/*
 * Builds a query piece by piece: add and bind append to the last conjunct, which current creates
 * on first use, andAlso opens a new conjunct, and orderBy gathers sort keys.
 */
#include "db/query.h"

// A fresh query has no conjunct, so the first add or bind makes one.
dbQuery::Conjunct& dbQuery::current() {
  if (conjuncts_.empty()) conjuncts_.emplace_back();
  return conjuncts_.back();
}

dbQuery& dbQuery::add(std::string_view text) {
  Conjunct& c = current();
  // A piece boundary separates words ("between", from, "and", to), so
  // neighbouring texts join with a blank.
  if (!c.empty() && !c.back().isValue) c.back().text.append(" ").append(text);
  else c.push_back(Piece{false, std::string(text), {}});
  return *this;
}

dbQuery& dbQuery::bind(std::string_view text) {
  current().push_back(Piece{true, {}, Value(std::string(text))});
  return *this;
}

dbQuery& dbQuery::bind(int64_t number) {
  current().push_back(Piece{true, {}, Value(number)});
  return *this;
}

dbQuery& dbQuery::bind(double number) {
  current().push_back(Piece{true, {}, Value(number)});
  return *this;
}

dbQuery& dbQuery::andAlso(std::string_view text) {
  conjuncts_.emplace_back();
  return add(text);
}

dbQuery& dbQuery::orderBy(std::string_view keys) {
  // Calls accumulate, so "a desc" then "b" gives "a desc, b".
  if (!ordering_.empty()) ordering_ += ", ";
  ordering_ += keys;
  return *this;
}

bool dbQuery::empty() const {
  if (!ordering_.empty()) return false;
  // Text made only of blanks counts as empty, but any bound value or ordering does not.
  for (const auto& c : conjuncts_)
    for (const auto& p : c)
      if (p.isValue || p.text.find_first_not_of(" \t\r\n") != std::string::npos) return false;
  return true;
}
