#include "db/query_compiler.h"

#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "db/big5_like.h"
#include "db/exception.h"
#include "db/query_tokens.h"
#include "db/sql_names.h"
#include "db/text_index.h"

namespace {

using dbquery::QueryError;
using dbquery::sameWord;
using dbquery::Token;
using dbquery::TokenKind;
using dbquery::tokenize;
using dbquery::tokenizeText;

// Levels of parentheses, not, signs and exists: each costs native stack here,
// and SQLite's parser takes only about a hundred.
constexpr int kMaxNesting = 100;

// ---------------------------------------------------------------- expressions

enum class Kind { Number, Text, Date, Ref, Null, Condition, Bytes };

// An and-ed term that bounds a column of the queried row by values: its SQL
// and the range of the query's values it binds.
struct BoundTerm {
  std::string column;
  std::string sql;
  std::size_t firstParam = 0, paramCount = 0;
};

// One reference followed by a path: the field read on the row before and the
// table (and joined alias) it leads to.
struct Hop {
  std::string field;  // quoted column of the reference
  const dbTableDescriptor* table = nullptr;
  std::string alias;
};

struct Expr {
  Expr() = default;
  Expr(std::string s, Kind k, const dbTableDescriptor* ref = nullptr, bool isBoolField = false, std::string from = {})
      : sql(std::move(s)), kind(k), refTable(ref), boolField(isBoolField), alias(std::move(from)) {}

  std::string sql;
  Kind kind = Kind::Number;
  const dbTableDescriptor* refTable = nullptr;  // Ref: the table referred to
  bool boolField = false;                       // a bool field, usable as a condition
  std::string alias;                            // paths: the alias the column is read from
  bool ownColumn = false;                       // a column of the queried row itself
  // Conditions: own columns this condition bounds by a value in every row it
  // selects (a chain of and-ed comparisons), so an index on one serves both
  // the condition and an order by it.
  std::vector<BoundTerm> bounds;
  int terms = 1;  // conditions: the and-ed terms it is made of
  // A column read through references from the queried row: the references
  // followed and the column's quoted name on the last table.
  std::vector<Hop> hops;
  std::string pathColumn;
  // A text with a word index: the index, the field's name, and the key of
  // the row it is read from.
  std::string wordIndex, wordField, rowKey;
};

// One level of "exists i:(...)": the array its variable indexes and the joins
// made from its elements.
struct Scope {
  std::string variable;
  const dbFieldDescriptor* array = nullptr;
  std::string ownerAlias;
  std::string elementAlias;
  std::vector<std::string> joins;
  std::vector<std::string> joinAliases;  // the alias each join names
  // The condition reads a row from outside the exists (beyond the array's
  // owner), so it must be tested once per outer row.
  bool correlated = false;
};

class Compiler {
 public:
  Compiler(const dbTableDescriptor& table, const dbPlanFigures& figures) : table_(table), figures_(figures) {
    scopes_.push_back(Scope{});
    aliasScope_["t0"] = 0;
  }

  void compileConjunct(const dbQuery::Conjunct& conjunct) {
    tokens_ = tokenize(conjunct);
    pos_ = 0;
    if (!atOrderBy() && peek().kind != TokenKind::End) {
      Expr e = requireCondition(parseOr());
      conditions_.push_back(e.sql);
      terms_ += e.terms;
      for (const auto& b : e.bounds) {
        boundColumns_.insert(b.column);
        boundTerms_.push_back(b);
      }
    }
    if (atOrderBy()) {
      pos_ += 2;
      parseOrderKeys();
    }
    if (peek().kind != TokenKind::End) throw QueryError("unexpected text '" + describe(peek()) + "'");
  }

  // Keys given apart from the condition ("a desc, b.c"), optionally with "order by".
  void compileOrdering(std::string_view keys) {
    tokens_.clear();
    tokenizeText(keys, tokens_);
    tokens_.push_back(Token{});
    pos_ = 0;
    if (peek().kind == TokenKind::End) return;
    if (atOrderBy()) pos_ += 2;
    parseOrderKeys();
    if (peek().kind != TokenKind::End) throw QueryError("unexpected text '" + describe(peek()) + "'");
  }

  // How the rows are put in order. Sorted: the rows the condition selects
  // are sorted. Walked: every row is read off an index on the order keys
  // with whether the condition selects it, up to a bound number of rows,
  // which is how a page near either end of a broad selection is found
  // without sorting all of it.
  enum class Plan { sorted, walked };

  // The selected row keys in order; reversed, the same rows the other way
  // round (every key and the tie-break turned), so the end of a long
  // selection is read from its own end.
  // counted: each row also carries the number of rows selected.
  std::string sql(bool reversed = false, Plan plan = Plan::sorted, bool counted = false) const {
    std::string s = "SELECT t0." + quoteName(kRowKeyColumn) + (counted ? ", count(*) OVER ()" : "");
    // NULL selects nothing, as in a WHERE.
    if (plan == Plan::walked) s += ", coalesce(" + allConditions() + ", 0)" + fromJoins(false);
    else s += fromAndWhere();
    s += " ORDER BY ";
    // When sorted, a unary + keeps the value and the collation and only
    // keeps the index out of the ordering: walking an order index over the
    // whole table and testing every row is far slower whenever the
    // condition selects a part of it.
    const std::string orderPrefix = plan == Plan::sorted && ordersBySorting() ? "+" : "";
    for (const auto& k : orderKeys_) s += orderPrefix + k.column + direction(k.descending != reversed) + ", ";
    // Ties go the way of the last key, so that an index on the keys (which
    // holds the row key last) gives the whole order in either direction.
    const bool descending = !orderKeys_.empty() && orderKeys_.back().descending;
    s += "t0." + quoteName(kRowKeyColumn) + (descending != reversed ? " DESC" : "");
    // The limit also tells SQLite that reading the index beats sorting.
    if (plan == Plan::walked) s += " LIMIT ?";
    return s;
  }

  // True when the rows a condition selects are sorted, so that walking the
  // order instead is a plan of its own. When the first key is a column the
  // condition bounds, its index serves the condition and the order at once,
  // and the planner is left to see it.
  // True when an index of the table starts with the first order key, so
  // the order can be walked at all.
  bool orderHasIndex() const { return !orderKeys_.empty() && hasIndexLedBy(orderKeys_.front().column); }

  bool ordersBySorting() const {
    const bool orderServedByCondition = !orderKeys_.empty() && boundColumns_.count(orderKeys_.front().column) > 0;
    return !conditions_.empty() && !orderKeys_.empty() && !orderServedByCondition;
  }

  // The number of rows selected.
  std::string countSql() const { return "SELECT count(*)" + fromAndWhere(true); }

  // The and-ed terms on each indexed column (a range's two ends together),
  // counted up to a bound limit, when the condition has terms on other
  // columns too.
  std::vector<dbCompiledQuery::IndexedTerm> indexedTerms() const {
    std::vector<dbCompiledQuery::IndexedTerm> terms;
    std::set<std::string> done;
    for (const BoundTerm& b : boundTerms_) {
      if (!done.insert(b.column).second || !hasIndexLedBy(b.column)) continue;
      dbCompiledQuery::IndexedTerm term{b.column, "", {}};
      std::string where;
      int count = 0;
      for (const BoundTerm& same : boundTerms_) {
        if (same.column != b.column) continue;
        ++count;
        where += (where.empty() ? "" : " AND ") + same.sql;
        const auto first = params_.begin() + static_cast<std::ptrdiff_t>(same.firstParam);
        term.params.insert(term.params.end(), first, first + static_cast<std::ptrdiff_t>(same.paramCount));
      }
      if (count == terms_) continue;
      term.probeSql =
          "SELECT count(*) FROM (SELECT 1 FROM " + quoteName(table_.getName()) + " AS t0 WHERE " + where + " LIMIT ?)";
      terms.push_back(std::move(term));
    }
    return terms;
  }

  std::vector<dbQuery::Value> takeParams() { return std::move(params_); }
  bool readsArrays() const { return readsArrays_; }

 private:
  // True when an index of the table starts with this column (t0."name").
  bool hasIndexLedBy(const std::string& column) const {
    auto leads = [&](const std::string& field) { return column == "t0." + quoteName(field); };
    for (const auto& fields : table_.getIndexes())
      if (!fields.empty() && leads(fields.front())) return true;
    for (const auto& f : table_.getFields())
      if (f.isIndexed() && leads(f.name)) return true;
    return false;
  }

  // The table and the joins a condition or an order key reads. For a
  // count, the joins only the order reads are left out: each names one row
  // by its key at most, so the number of rows stays, and SQLite would still
  // look each one up.
  std::string fromJoins(bool forCount) const {
    std::string s = " FROM " + quoteName(table_.getName()) + " AS t0";
    const Scope& outer = scopes_[0];
    for (std::size_t i = 0; i < outer.joins.size(); ++i) {
      const auto& uses = forCount ? conditionJoinUses_ : joinUses_;
      const auto used = uses.find(outer.joinAliases[i]);
      if (used != uses.end() && used->second > 0) s += outer.joins[i];
    }
    return s;
  }
  std::string fromAndWhere(bool forCount = false) const {
    std::string s = fromJoins(forCount);
    for (std::size_t i = 0; i < conditions_.size(); ++i)
      s += (i == 0 ? " WHERE " : " AND ") + offIndex(conditions_[i]);
    return s;
  }
  std::string allConditions() const {
    std::string s;
    for (const auto& c : conditions_) s += (s.empty() ? "" : " AND ") + c;
    return s;
  }
  // The columns the figures keep off their indexes, read through a unary +
  // (same value, no index).
  std::string offIndex(const std::string& sql) const {
    if (figures_.offIndexColumns.empty()) return sql;
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
      const bool aliasStarts = i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_');
      if (aliasStarts)
        for (const auto& column : figures_.offIndexColumns)
          if (sql.compare(i, column.size(), column) == 0) {
            out += '+';
            break;
          }
      out += sql[i];
    }
    return out;
  }
  static const char* direction(bool descending) { return descending ? " DESC" : " ASC"; }

  // ---- token helpers
  const Token& peek(std::size_t ahead = 0) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  bool isWord(const Token& t, std::string_view w) const { return t.kind == TokenKind::Ident && sameWord(t.text, w); }
  bool isSymbol(const Token& t, std::string_view s) const { return t.kind == TokenKind::Symbol && t.text == s; }
  bool acceptWord(std::string_view w) {
    if (!isWord(peek(), w)) return false;
    ++pos_;
    return true;
  }
  bool acceptSymbol(std::string_view s) {
    if (!isSymbol(peek(), s)) return false;
    ++pos_;
    return true;
  }
  void expectSymbol(std::string_view s) {
    if (!acceptSymbol(s)) throw QueryError("expected '" + std::string(s) + "' before '" + describe(peek()) + "'");
  }
  bool atOrderBy() const { return isWord(peek(), "order") && isWord(peek(1), "by"); }
  static std::string describe(const Token& t) {
    switch (t.kind) {
      case TokenKind::End: return "end of text";
      case TokenKind::Param: return "a bound value";
      case TokenKind::String: return "a string";
      case TokenKind::Integer: return "a number";
      case TokenKind::Real: return "a number";
      default: return t.text;
    }
  }
  static bool isKeyword(const Token& t) {
    static const char* const words[] = {"and", "or", "not", "like", "between", "exists",
                                        "null", "true", "false", "asc", "desc"};
    if (t.kind != TokenKind::Ident) return false;
    for (const char* w : words)
      if (sameWord(t.text, w)) return true;
    return false;
  }

  std::string param(dbQuery::Value v) {
    params_.push_back(std::move(v));
    return "?";
  }

  // One more level of nesting for as long as it lives.
  class Nesting {
   public:
    explicit Nesting(int& depth) : depth_(depth) {
      if (depth_ == kMaxNesting) throw QueryError("condition nested too deep");
      ++depth_;
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    int& depth_;
  };

  // ---- conditions
  Expr requireCondition(Expr e) const {
    if (e.kind == Kind::Condition) return e;
    if (e.boolField) return Expr{"(" + e.sql + " <> 0)", Kind::Condition};
    throw QueryError("a condition is expected");
  }

  Expr parseOr() {
    const Nesting nested(nesting_);
    Expr left = parseAnd();
    while (acceptWord("or")) {
      Expr l = requireCondition(left);
      Expr r = requireCondition(parseAnd());
      left = Expr{"(" + l.sql + " OR " + r.sql + ")", Kind::Condition};
    }
    return left;
  }

  Expr parseAnd() {
    Expr left = parseNot();
    while (acceptWord("and")) {
      Expr l = requireCondition(left);
      Expr r = requireCondition(parseNot());
      left = Expr{"(" + l.sql + " AND " + r.sql + ")", Kind::Condition};
      left.bounds = std::move(l.bounds);
      left.bounds.insert(left.bounds.end(), r.bounds.begin(), r.bounds.end());
      left.terms = l.terms + r.terms;
    }
    return left;
  }

  Expr parseNot() {
    if (acceptWord("not")) {
      const Nesting nested(nesting_);
      ++negations_;
      Expr negated = requireCondition(parseNot());
      --negations_;
      return Expr{"(NOT " + negated.sql + ")", Kind::Condition};
    }
    if (isWord(peek(), "exists")) return parseExists();
    return parsePredicate();
  }

  Expr parsePredicate() {
    const std::size_t firstParam = params_.size();
    Expr result = parseComparison();
    for (BoundTerm& b : result.bounds) {
      if (!b.sql.empty()) continue;  // a term inside parentheses
      b.sql = result.sql;
      b.firstParam = firstParam;
      b.paramCount = params_.size() - firstParam;
    }
    return result;
  }

  Expr parseComparison() {
    Expr left = parseAdditive();
    const Token& t = peek();
    if (t.kind == TokenKind::Symbol &&
        (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == "<=" ||
         t.text == ">" || t.text == ">=")) {
      std::string op = t.text == "!=" ? "<>" : t.text;
      ++pos_;
      Expr right = parseAdditive();
      if (readAsKeySet(left, right))
        return referringKeys(left, compare(innerColumn(left), op, right).sql);
      if (readAsKeySet(right, left))
        return referringKeys(right, compare(left, op, innerColumn(right)).sql);
      return compare(left, op, right);
    }
    bool negate = false;
    if (isWord(t, "not") && (isWord(peek(1), "like") || isWord(peek(1), "between"))) {
      negate = true;
      ++pos_;
    }
    Expr result;
    if (acceptWord("like")) {
      Expr pattern = parseAdditive();
      if (left.kind != Kind::Text || pattern.kind != Kind::Text) throw QueryError("like needs texts");
      if (!negate && readAsKeySet(left, pattern))
        return referringKeys(left, like(innerColumn(left).sql, pattern.sql));
      result = Expr{like(left.sql, pattern.sql), Kind::Condition};
      // A text read through a reference: SQLite cannot see that the like of
      // a missing row's NULL selects nothing, so it would keep the join outer
      // and scan this table for a few rows of the one referred to. x = x
      // says so (NULL for NULL, true otherwise) and changes no result; the
      // join may then start from the referred rows that match.
      if (!left.ownColumn && left.sql != "?") result.sql = "(" + left.sql + " = " + left.sql + " AND " + result.sql + ")";
      if (!negate && negations_ == 0) narrowByWords(result, left, pattern);
    } else if (acceptWord("between")) {
      Expr low = parseAdditive();
      if (!acceptWord("and")) throw QueryError("between needs 'and'");
      Expr high = parseAdditive();
      checkComparable(left, low);
      checkComparable(left, high);
      auto between = [&](const Expr& value) {
        return "(" + value.sql + " BETWEEN " + operand(low, left) + " AND " + operand(high, left) + ")";
      };
      if (!negate && readAsKeySet(left, low) && readAsKeySet(left, high))
        return referringKeys(left, between(innerColumn(left)));
      result = Expr{between(left), Kind::Condition};
      if (!negate && left.ownColumn && isValue(low) && isValue(high)) result.bounds.push_back(BoundTerm{left.sql, {}, 0, 0});
    } else {
      if (negate) throw QueryError("like or between expected");
      return left;
    }
    if (negate) result.sql = "(NOT " + result.sql + ")";
    return result;
  }

  static bool numeric(Kind k) { return k == Kind::Number || k == Kind::Date; }

  void checkComparable(const Expr& a, const Expr& b) const {
    auto ok = [](const Expr& x, const Expr& y) {
      switch (x.kind) {
        case Kind::Number: return y.kind == Kind::Number || y.kind == Kind::Date || y.kind == Kind::Ref;
        case Kind::Date: return y.kind == Kind::Number || y.kind == Kind::Date || y.kind == Kind::Null;
        case Kind::Text: return y.kind == Kind::Text;
        case Kind::Ref: return y.kind == Kind::Number || y.kind == Kind::Null ||
                               (y.kind == Kind::Ref && y.refTable == x.refTable);
        default: return false;
      }
    };
    if (!ok(a, b) && !ok(b, a)) throw QueryError("values that cannot be compared");
  }

  // null is the null reference (0) beside a reference and no date (-1) beside a date.
  static std::string operand(const Expr& e, const Expr& other) {
    if (e.kind != Kind::Null) return e.sql;
    return other.kind == Kind::Date ? "-1" : "0";
  }

  Expr compare(const Expr& a, const std::string& op, const Expr& b) {
    checkComparable(a, b);
    Expr result{"(" + operand(a, b) + " " + op + " " + operand(b, a) + ")", Kind::Condition};
    if (op != "<>") {
      if (a.ownColumn && isValue(b)) result.bounds.push_back(BoundTerm{a.sql, {}, 0, 0});
      if (b.ownColumn && isValue(a)) result.bounds.push_back(BoundTerm{b.sql, {}, 0, 0});
    }
    return result;
  }

  static bool isValue(const Expr& e) { return e.sql == "?"; }

  // A like on an indexed text with a pattern given as a value: only rows
  // whose text holds the pattern's runs of characters can match, and the
  // word index names them. The like still decides, so what is selected
  // stays the same (stored texts are never NULL).
  void narrowByWords(Expr& like, const Expr& text, const Expr& pattern) {
    if (text.wordIndex.empty() || !isValue(pattern)) return;
    const auto* value = std::get_if<std::string>(&params_.back());
    if (!value) return;
    const std::optional<std::string> words = dbTextIndexQuery(text.wordField, *value);
    if (!words) return;
    // The index first: a row it does not name is passed over without being
    // read, where the like would read it (the pattern's value is the last
    // one bound so far; the index's goes before it).
    const std::string index = quoteName(text.wordIndex);
    params_.insert(params_.end() - 1, *words);
    like.sql = "(" + text.rowKey + " IN (SELECT rowid FROM " + index + " WHERE " + index + " MATCH ?) AND " +
               like.sql + ")";
  }

  static std::string like(const std::string& text, const std::string& pattern) {
    return std::string(kBig5LikeFunction) + "(" + text + ", " + pattern + ")";
  }

  // ---- a condition on a referred row's column as a set of keys
  //
  // "building.district = ?" selects the rows whose building is one of the
  // buildings in that district: t0.building IN (SELECT oid FROM Building
  // WHERE district = ?), which SQLite can read off the building index
  // instead of looking up the building of every row. A reference that names
  // no row is in no set, so it matches nothing, as through the join; as the
  // join's NULL and the set's false differ under "not", only a condition
  // outside every "not" is read so. A referred table larger than the
  // queried one is joined: its set could hold most of its rows.
  bool readAsKeySet(const Expr& path, const Expr& other) const {
    if (path.hops.empty() || scopes_.size() != 1 || negations_ > 0) return false;
    if (!isValue(other) && other.kind != Kind::Null) return false;
    if (!figures_.tableRows) return true;
    const int64_t referred = figures_.tableRows(path.hops.front().table->getName());
    return referred <= figures_.tableRows(table_.getName());
  }
  // The path's column as the innermost set reads it.
  Expr innerColumn(const Expr& path) const {
    Expr e = path;
    e.sql = setAlias(path.hops.size()) + "." + path.pathColumn;
    e.ownColumn = false;
    return e;
  }
  std::string setAlias(std::size_t hop) const { return "s" + std::to_string(setAliasBase_ + hop); }
  // The rows whose references lead to a row the condition (over the
  // innermost alias) selects; the path's joins are no longer read for it.
  Expr referringKeys(const Expr& path, const std::string& condition) {
    std::string sql = condition;
    for (std::size_t i = path.hops.size(); i-- > 0;) {
      const Hop& hop = path.hops[i];
      const std::string referring = (i == 0 ? std::string("t0") : setAlias(i)) + "." + hop.field;
      const std::string alias = setAlias(i + 1);
      sql = "(" + referring + " IN (SELECT " + alias + "." + quoteName(kRowKeyColumn) + " FROM " +
            quoteName(hop.table->getName()) + " AS " + alias + " WHERE " + sql + "))";
      --joinUses_[hop.alias];
      --conditionJoinUses_[hop.alias];
    }
    setAliasBase_ += path.hops.size();
    Expr keys{sql, Kind::Condition};
    // The set's keys come in order off an index on the reference.
    keys.bounds.push_back(BoundTerm{"t0." + path.hops.front().field, {}, 0, 0});
    return keys;
  }

  Expr parseAdditive() {
    Expr left = parseMultiplicative();
    while (isSymbol(peek(), "+") || isSymbol(peek(), "-")) {
      std::string op = tokens_[pos_++].text;
      left = arithmetic(left, op, parseMultiplicative());
    }
    return left;
  }

  Expr parseMultiplicative() {
    Expr left = parseUnary();
    while (isSymbol(peek(), "*") || isSymbol(peek(), "/")) {
      std::string op = tokens_[pos_++].text;
      left = arithmetic(left, op, parseUnary());
    }
    return left;
  }

  // Division by zero gives NULL in SQLite, and NULL selects no row.
  static Expr arithmetic(const Expr& a, const std::string& op, const Expr& b) {
    if (!numeric(a.kind) || !numeric(b.kind)) throw QueryError("arithmetic needs numbers");
    return Expr{"(" + a.sql + " " + op + " " + b.sql + ")", Kind::Number};
  }

  Expr parseUnary() {
    if (acceptSymbol("-")) {
      const Nesting nested(nesting_);
      Expr e = parseUnary();
      if (!numeric(e.kind)) throw QueryError("arithmetic needs numbers");
      return Expr{"(-" + e.sql + ")", Kind::Number};
    }
    return parsePrimary();
  }

  Expr parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
      case TokenKind::Integer:
      case TokenKind::Real: {
        ++pos_;
        return Expr{param(t.value), Kind::Number};
      }
      case TokenKind::String: {
        ++pos_;
        return Expr{param(t.text), Kind::Text};
      }
      case TokenKind::Param: {
        ++pos_;
        return Expr{param(t.value), std::holds_alternative<std::string>(t.value) ? Kind::Text : Kind::Number};
      }
      case TokenKind::Symbol:
        if (acceptSymbol("(")) {
          Expr inner = parseOr();
          expectSymbol(")");
          inner.sql = "(" + inner.sql + ")";
          return inner;
        }
        break;
      case TokenKind::Ident:
        if (acceptWord("null")) return Expr{"NULL", Kind::Null};
        if (acceptWord("true")) return Expr{"1", Kind::Number};
        if (acceptWord("false")) return Expr{"0", Kind::Number};
        if (!isKeyword(t)) return parsePath();
        break;
      case TokenKind::End:
        break;
    }
    throw QueryError("unexpected '" + describe(t) + "'");
  }

  // ---- paths: field, field.field..., array[i].field..., date.stamp
  Expr parsePath() {
    const dbTableDescriptor* table = &table_;
    std::string alias = "t0";
    std::vector<Hop> hops;
    for (;;) {
      const Token& name = peek();
      if (name.kind != TokenKind::Ident || isKeyword(name)) throw QueryError("field name expected");
      ++pos_;
      Expr e = column(*table, alias, name.text);
      if (acceptSymbol("[")) e = arrayElement(*table, alias, name.text);
      else noteUse(alias);
      if (e.kind == Kind::Date && acceptSymbol(".")) {
        const Token& stamp = peek();
        if (!(stamp.kind == TokenKind::Ident && stamp.text == "stamp")) throw QueryError("a date has only its stamp");
        ++pos_;
        return withHops(std::move(e), std::move(hops), alias);
      }
      if (e.kind != Kind::Ref || !acceptSymbol(".")) {
        if (e.kind == Kind::Bytes && e.sql.empty()) throw QueryError("an array needs an index variable");
        return withHops(std::move(e), std::move(hops), alias);
      }
      const std::string referring = alias;
      alias = join(e);
      // Only references of the queried row itself and of rows joined to it.
      if (referring == "t0" || !hops.empty()) hops.push_back(Hop{e.sql.substr(referring.size() + 1), e.refTable, alias});
      table = e.refTable;
    }
  }
  // A column read through the hops, or none when the path starts elsewhere.
  static Expr withHops(Expr e, std::vector<Hop> hops, const std::string& alias) {
    if (hops.empty() || hops.back().alias != alias || e.sql.compare(0, alias.size() + 1, alias + ".") != 0) return e;
    e.pathColumn = e.sql.substr(alias.size() + 1);
    e.hops = std::move(hops);
    return e;
  }

  // The column a field name stands for in a table reached as alias.
  Expr column(const dbTableDescriptor& table, const std::string& alias, const std::string& name) const {
    Expr e = typedColumn(table, alias, name);
    e.ownColumn = alias == "t0" && !e.sql.empty();
    return e;
  }

  Expr typedColumn(const dbTableDescriptor& table, const std::string& alias, const std::string& name) const {
    const dbFieldDescriptor* f = table.findField(name);
    if (!f) {
      // Classes without their own oid field: oid is the row key.
      if (name == "oid") return Expr{alias + "." + quoteName(kRowKeyColumn), Kind::Number};
      throw QueryError("unknown field '" + name + "' in " + table.getName());
    }
    // The row's own oid is its key: found at once, with no index of its own.
    if (f->isOwnOid()) return Expr{alias + "." + quoteName(kRowKeyColumn), Kind::Number};
    std::string sql = alias + "." + quoteName(f->name);
    switch (f->type) {
      case dbFieldType::Text: {
        Expr e{sql, Kind::Text};
        if (f->isTextIndexed()) {
          e.wordIndex = dbTextIndexName(table.getName());
          e.wordField = f->name;
          e.rowKey = alias + "." + quoteName(kRowKeyColumn);
        }
        return e;
      }
      case dbFieldType::Bool: return Expr{sql, Kind::Number, nullptr, true};
      case dbFieldType::DateTime: return Expr{sql, Kind::Date};
      case dbFieldType::Reference: return Expr{sql, Kind::Ref, referredTable(*f), false, alias};
      case dbFieldType::ByteArray: return Expr{sql, Kind::Bytes};
      case dbFieldType::ReferenceArray: return Expr{"", Kind::Bytes};  // only with [i]
      default: return Expr{sql, Kind::Number};
    }
  }

  static const dbTableDescriptor* referredTable(const dbFieldDescriptor& f) {
    const dbTableDescriptor* t = dbTableDescriptor::find(f.refTableName);
    if (!t) throw QueryError("table " + f.refTableName + " is not registered");
    return t;
  }

  // array[i]: the element of the array that the exists variable i ranges over.
  Expr arrayElement(const dbTableDescriptor& table, const std::string& alias, const std::string& name) {
    const dbFieldDescriptor* f = table.findField(name);
    if (!f || f->type != dbFieldType::ReferenceArray) throw QueryError(name + " is not an array");
    const Token& var = peek();
    if (var.kind != TokenKind::Ident) throw QueryError("index variable expected");
    ++pos_;
    expectSymbol("]");
    Scope* scope = nullptr;
    std::size_t index = 0;
    for (std::size_t i = scopes_.size(); i-- > 1;)
      if (scopes_[i].variable == var.text) {
        scope = &scopes_[i];
        index = i;
        break;
      }
    if (!scope) throw QueryError("unknown index variable '" + var.text + "'");
    if (!scope->array) {
      scope->array = f;
      scope->ownerAlias = alias;
      scope->elementAlias = "e" + std::to_string(++aliasCount_);
      aliasScope_[scope->elementAlias] = index;
      arrayTables_[scope->elementAlias] = arrayTableName(table.getName(), f->name);
    } else if (scope->array != f || scope->ownerAlias != alias) {
      throw QueryError("index variable '" + var.text + "' used for two arrays");
    }
    // The owner is what the exists itself is matched on; any other exists
    // between the owner and here reads it from outside.
    noteUse(alias, index);
    noteUse(scope->elementAlias);
    return Expr{scope->elementAlias + "." + quoteName("ref"), Kind::Ref, referredTable(*f), false,
                scope->elementAlias};
  }

  // A column read from alias: every exists opened since the alias's own
  // scope (but the one named by except) reads a row from outside itself.
  void noteUse(const std::string& alias, std::size_t except = 0) {
    for (std::size_t i = aliasScope_.at(alias) + 1; i < scopes_.size(); ++i)
      if (i != except) scopes_[i].correlated = true;
  }

  // Joins the row a reference names; a reference that names no row leaves the
  // joined columns NULL, which matches nothing.
  std::string join(const Expr& reference) {
    const std::string alias = joinedAlias(reference);
    ++joinUses_[alias];
    if (!inOrderKeys_) ++conditionJoinUses_[alias];
    return alias;
  }
  std::string joinedAlias(const Expr& reference) {
    std::string key = reference.sql;
    auto found = joinAliases_.find(key);
    if (found != joinAliases_.end()) return found->second;
    std::string alias = "t" + std::to_string(++aliasCount_);
    std::size_t scope = aliasScope_.at(reference.alias);
    scopes_[scope].joins.push_back(" LEFT JOIN " + quoteName(reference.refTable->getName()) + " AS " + alias +
                                   " ON " + alias + "." + quoteName(kRowKeyColumn) + " = " + reference.sql);
    scopes_[scope].joinAliases.push_back(alias);
    joinAliases_[key] = alias;
    aliasScope_[alias] = scope;
    return alias;
  }

  Expr parseExists() {
    ++pos_;  // exists
    const Token& var = peek();
    if (var.kind != TokenKind::Ident || isKeyword(var)) throw QueryError("exists needs a variable");
    ++pos_;
    expectSymbol(":");
    expectSymbol("(");
    Scope scope;
    scope.variable = var.text;
    scopes_.push_back(std::move(scope));
    Expr body = requireCondition(parseOr());
    expectSymbol(")");
    Scope done = std::move(scopes_.back());
    scopes_.pop_back();
    readsArrays_ = true;
    if (!done.array) throw QueryError("exists variable '" + done.variable + "' indexes no array");
    std::string from = quoteName(arrayTables_.at(done.elementAlias)) + " AS " + done.elementAlias;
    for (const auto& j : done.joins) from += j;
    const std::string owner = done.elementAlias + "." + quoteName("owner");
    const std::string ownerKey = done.ownerAlias + "." + quoteName(kRowKeyColumn);
    // An owner reached through a reference may be missing, which IN and
    // EXISTS would tell apart under "not"; only the queried row's own arrays
    // are taken out of the correlation.
    if (done.correlated || done.ownerAlias != "t0")
      return Expr{"EXISTS (SELECT 1 FROM " + from + " WHERE " + owner + " = " + ownerKey + " AND " + body.sql + ")",
                  Kind::Condition};
    // A condition on the elements alone selects its owners once for the whole
    // query, instead of once per outer row.
    return Expr{"(" + ownerKey + " IN (SELECT " + owner + " FROM " + from + " WHERE " + body.sql + "))", Kind::Condition};
  }

  // ---- order by
  void parseOrderKeys() {
    inOrderKeys_ = true;
    do {
      if (peek().kind != TokenKind::Ident || isKeyword(peek())) throw QueryError("order by needs a field");
      Expr key = parseOrderKey();
      const bool descending = acceptWord("desc");
      if (!descending) acceptWord("asc");
      orderKeys_.push_back(OrderKey{key.sql, descending});
    } while (acceptSymbol(","));
    inOrderKeys_ = false;
  }

  // A field, or length(text field): its number of bytes (a Big5 character
  // counts two), so that texts of digits can be put in the order of the
  // numbers they write.
  Expr parseOrderKey() {
    if (sameWord(peek().text, "length") && isSymbol(peek(1), "(")) {
      pos_ += 2;
      Expr text = parsePath();
      if (text.kind != Kind::Text) throw QueryError("length needs a text");
      expectSymbol(")");
      return Expr{byteLengthSql(text.sql), Kind::Number};
    }
    Expr key = parsePath();
    if (key.kind == Kind::Condition) throw QueryError("cannot order by a condition");
    return key;
  }

  const dbTableDescriptor& table_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
  std::vector<Scope> scopes_;
  std::map<std::string, std::string> joinAliases_;     // reference column -> joined alias
  std::map<std::string, std::size_t> aliasScope_;      // alias -> scope it lives in
  std::map<std::string, std::string> arrayTables_;     // element alias -> side table
  int aliasCount_ = 0;
  std::vector<std::string> conditions_;
  std::set<std::string> boundColumns_;  // see Expr::bounds
  struct OrderKey {
    std::string column;
    bool descending = false;
  };
  std::vector<OrderKey> orderKeys_;
  std::vector<dbQuery::Value> params_;
  bool readsArrays_ = false;  // an exists over an array's elements
  bool inOrderKeys_ = false;  // parsing the keys of "order by"
  // How many paths read each joined alias: all of them, and the conditions'.
  std::map<std::string, int> joinUses_, conditionJoinUses_;
  const dbPlanFigures& figures_;
  int negations_ = 0;          // "not"s around the text being compiled
  std::size_t setAliasBase_ = 0;  // aliases s1, s2 ... taken by key sets
  int terms_ = 0;              // and-ed terms of every conjunct
  std::vector<BoundTerm> boundTerms_;
};

}  // namespace

dbCompiledQuery dbCompileQuery(const dbTableDescriptor& table, const dbQuery& query, const dbPlanFigures& figures) {
  dbCompiledQuery result;
  try {
    Compiler compiler(table, figures);
    for (const auto& conjunct : query.conjuncts()) compiler.compileConjunct(conjunct);
    compiler.compileOrdering(query.ordering());
    result.table = table.getName();
    result.sql = compiler.sql();
    result.reversedSql = compiler.sql(true);
    if (compiler.readsArrays()) result.countedSql = compiler.sql(false, Compiler::Plan::sorted, true);
    if (compiler.ordersBySorting() && compiler.orderHasIndex()) {
      result.walkedSql = compiler.sql(false, Compiler::Plan::walked);
      result.walkedReversedSql = compiler.sql(true, Compiler::Plan::walked);
    }
    result.countSql = compiler.countSql();
    result.indexedTerms = compiler.indexedTerms();
    result.params = compiler.takeParams();
    result.ok = true;
  } catch (const QueryError& e) {
    result.error = e.what();
  }
  return result;
}
