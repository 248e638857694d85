#pragma once
// A condition on the rows of one table, in the query language of the system:
// field names, dotted paths through references (building.district.name), a
// date's stamp, = <> < <= > >=, like (case-sensitive, Big5-aware), between
// ... and ..., and/or/not, parentheses, + - * /, numbers, '...' strings with ''
// for a quote, null, bound values, exists i:(contacts[i].name like '...'),
// and a trailing "order by a [asc|desc], b ..." whose keys are fields or
// length(text field).
//
// A query is a list of conjuncts. Each conjunct is compiled on its own and the
// conjuncts are joined with "and", so a conjunct taken from a request can
// never widen what the others restrict. Values are always bound, never pasted.
//
//   dbQuery q;
//   q.add("name = ").bind(name).add(" and oid <> ").bind(oid);
//   q.andAlso(clientConditionText);      // its own conjunct
//   q.orderBy("transDate desc");
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class dbQuery {
 public:
  using Value = std::variant<int64_t, double, std::string>;
  // A piece of a conjunct: condition text, or one bound value.
  struct Piece {
    bool isValue = false;
    std::string text;
    Value value;
  };
  using Conjunct = std::vector<Piece>;

  dbQuery() = default;
  dbQuery(const char* text) { add(text); }          // NOLINT: a condition text converts
  dbQuery(const std::string& text) { add(text); }   // NOLINT

  // Appends condition text to the current conjunct.
  dbQuery& add(std::string_view text);
  // Appends one bound value to the current conjunct.
  dbQuery& bind(std::string_view text);
  dbQuery& bind(const char* text) { return bind(std::string_view(text)); }
  dbQuery& bind(const std::string& text) { return bind(std::string_view(text)); }
  dbQuery& bind(int64_t number);
  dbQuery& bind(int32_t number) { return bind(static_cast<int64_t>(number)); }
  dbQuery& bind(double number);
  // Starts a new conjunct with the given text (compiled on its own).
  dbQuery& andAlso(std::string_view text);
  // Appends sort keys ("a desc, b.c") after any "order by" the conjuncts hold.
  dbQuery& orderBy(std::string_view keys);

  bool empty() const;
  const std::vector<Conjunct>& conjuncts() const { return conjuncts_; }
  const std::string& ordering() const { return ordering_; }

 private:
  Conjunct& current();
  std::vector<Conjunct> conjuncts_;
  std::string ordering_;
};
