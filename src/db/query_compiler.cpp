#include "db/query_compiler.h"

#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "db/big5_like.h"
#include "db/exception.h"
#include "db/query_tokens.h"
#include "db/sql_names.h"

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
  std::vector<std::string> bounds;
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
  explicit Compiler(const dbTableDescriptor& table) : table_(table) {
    scopes_.push_back(Scope{});
    aliasScope_["t0"] = 0;
  }

  void compileConjunct(const dbQuery::Conjunct& conjunct) {
    tokens_ = tokenize(conjunct);
    pos_ = 0;
    if (!atOrderBy() && peek().kind != TokenKind::End) {
      Expr e = requireCondition(parseOr());
      conditions_.push_back(e.sql);
      boundColumns_.insert(e.bounds.begin(), e.bounds.end());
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
  // are sorted. Walked: the rows are read off an index on the order keys and
  // tested one by one, which is how a page near either end of a broad
  // selection is found without sorting all of it.
  enum class Plan { sorted, walked };

  // The selected row keys in order; reversed, the same rows the other way
  // round (every key and the tie-break turned), so the end of a long
  // selection is read from its own end.
  // counted: each row also carries the number of rows selected.
  std::string sql(bool reversed = false, Plan plan = Plan::sorted, bool counted = false) const {
    std::string s = "SELECT t0." + quoteName(kRowKeyColumn) + (counted ? ", count(*) OVER ()" : "") +
                    fromAndWhere(plan) + " ORDER BY ";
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
    return s;
  }

  // True when the rows a condition selects are sorted, so that walking the
  // order instead is a plan of its own. When the first key is a column the
  // condition bounds, its index serves the condition and the order at once,
  // and the planner is left to see it.
  // True when an index of the table starts with the first order key, so
  // the order can be walked at all.
  bool orderHasIndex() const {
    if (orderKeys_.empty()) return false;
    const std::string& first = orderKeys_.front().column;
    auto leads = [&](const std::string& field) { return first == "t0." + quoteName(field); };
    for (const auto& fields : table_.getIndexes())
      if (!fields.empty() && leads(fields.front())) return true;
    for (const auto& f : table_.getFields())
      if (f.isIndexed() && leads(f.name)) return true;
    return false;
  }

  bool ordersBySorting() const {
    const bool orderServedByCondition = !orderKeys_.empty() && boundColumns_.count(orderKeys_.front().column) > 0;
    return !conditions_.empty() && !orderKeys_.empty() && !orderServedByCondition;
  }

  // The number of rows selected.
  std::string countSql() const { return "SELECT count(*)" + fromAndWhere(Plan::sorted, true); }

  std::vector<dbQuery::Value> takeParams() { return std::move(params_); }
  bool readsArrays() const { return readsArrays_; }

 private:
  // When walked, the queried row's own columns in the condition read
  // through a unary + (same value, no index), so no index can serve the
  // condition and the one on the order keys is read.
  // For a count, the joins only the order reads are left out: each names
  // one row by its key at most, so the number of rows stays, and SQLite
  // would still look each one up.
  std::string fromAndWhere(Plan plan, bool forCount = false) const {
    std::string s = " FROM " + quoteName(table_.getName()) + " AS t0";
    const Scope& outer = scopes_[0];
    for (std::size_t i = 0; i < outer.joins.size(); ++i)
      if (!forCount || conditionAliases_.count(outer.joinAliases[i]) > 0) s += outer.joins[i];
    for (std::size_t i = 0; i < conditions_.size(); ++i)
      s += (i == 0 ? " WHERE " : " AND ") + (plan == Plan::walked ? withoutIndex(conditions_[i]) : conditions_[i]);
    return s;
  }
  // Every column of the queried row (t0."...") in sql, read through +.
  static std::string withoutIndex(const std::string& sql) {
    static const std::string column = "t0.\"";
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
      const bool aliasStarts = i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_');
      if (aliasStarts && sql.compare(i, column.size(), column) == 0) out += '+';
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
    }
    return left;
  }

  Expr parseNot() {
    if (acceptWord("not")) {
      const Nesting nested(nesting_);
      return Expr{"(NOT " + requireCondition(parseNot()).sql + ")", Kind::Condition};
    }
    if (isWord(peek(), "exists")) return parseExists();
    return parsePredicate();
  }

  Expr parsePredicate() {
    Expr left = parseAdditive();
    const Token& t = peek();
    if (t.kind == TokenKind::Symbol &&
        (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == "<=" ||
         t.text == ">" || t.text == ">=")) {
      std::string op = t.text == "!=" ? "<>" : t.text;
      ++pos_;
      Expr right = parseAdditive();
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
      result = Expr{std::string(kBig5LikeFunction) + "(" + left.sql + ", " + pattern.sql + ")", Kind::Condition};
      // A text read through a reference: SQLite cannot see that the like of
      // a missing row's NULL selects nothing, so it would keep the join outer
      // and scan this table for a few rows of the one referred to. x = x
      // says so (NULL for NULL, true otherwise) and changes no result; the
      // join may then start from the referred rows that match.
      if (!left.ownColumn && left.sql != "?") result.sql = "(" + left.sql + " = " + left.sql + " AND " + result.sql + ")";
    } else if (acceptWord("between")) {
      Expr low = parseAdditive();
      if (!acceptWord("and")) throw QueryError("between needs 'and'");
      Expr high = parseAdditive();
      checkComparable(left, low);
      checkComparable(left, high);
      result = Expr{"(" + left.sql + " BETWEEN " + operand(low, left) + " AND " + operand(high, left) + ")",
                    Kind::Condition};
      if (!negate && left.ownColumn && isValue(low) && isValue(high)) result.bounds.push_back(left.sql);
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
      if (a.ownColumn && isValue(b)) result.bounds.push_back(a.sql);
      if (b.ownColumn && isValue(a)) result.bounds.push_back(b.sql);
    }
    return result;
  }

  static bool isValue(const Expr& e) { return e.sql == "?"; }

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
        return e;
      }
      if (e.kind != Kind::Ref || !acceptSymbol(".")) {
        if (e.kind == Kind::Bytes && e.sql.empty()) throw QueryError("an array needs an index variable");
        return e;
      }
      alias = join(e);
      table = e.refTable;
    }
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
    std::string sql = alias + "." + quoteName(f->name);
    switch (f->type) {
      case dbFieldType::Text: return Expr{sql, Kind::Text};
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
    if (!inOrderKeys_) conditionAliases_.insert(alias);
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
      Expr key = parsePath();
      if (key.kind == Kind::Condition) throw QueryError("cannot order by a condition");
      const bool descending = acceptWord("desc");
      if (!descending) acceptWord("asc");
      orderKeys_.push_back(OrderKey{key.sql, descending});
    } while (acceptSymbol(","));
    inOrderKeys_ = false;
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
  std::set<std::string> conditionAliases_;  // joins a condition reads
};

}  // namespace

dbCompiledQuery dbCompileQuery(const dbTableDescriptor& table, const dbQuery& query) {
  dbCompiledQuery result;
  try {
    Compiler compiler(table);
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
    result.params = compiler.takeParams();
    result.ok = true;
  } catch (const QueryError& e) {
    result.error = e.what();
  }
  return result;
}
