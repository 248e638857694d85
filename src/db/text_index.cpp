/*
 * Gives a table's text-indexed Text columns an FTS5 index whose words are overlapping pairs of
 * Big5 characters. registerTextIndexWords installs the pair splitter on a connection, and FTS5
 * needs it before it can open or write any index that names it. dbCreateTextIndex keeps an
 * external-content index over the row table, with triggers that follow its inserts, deletes and
 * updates, and rebuilds the index only when the stored SQL differs from what it would create.
 * dbTextIndexQuery turns a LIKE pattern into an FTS5 query over its literal runs.
 */
#include "db/text_index.h"

#include <sqlite3.h>

#include <vector>

#include "db/big5_like.h"
#include "db/sql_names.h"

namespace {

// This name is both the one the splitter is registered under and the one every index's tokenize
// option names.
constexpr const char* kWordsName = "kestrelon_big5_pairs";

// ------------------------------------------------------------ word splitter

// Every pair of neighbouring characters is a word, at the position of its
// first character: a run of characters of the pattern, found in a text,
// gives the same words at consecutive positions there.
int splitIntoPairs(Fts5Tokenizer*, void* context, int, const char* text, int size,
                   int (*word)(void*, int, const char*, int, int, int)) {
  // A null text or a size of zero or less is split as an empty text.
  const std::string_view bytes(text ? text : "", static_cast<std::size_t>(size > 0 ? size : 0));
  std::size_t first = 0;
  while (first < bytes.size()) {
    // For the characters ABC this yields AB at the offset of A and BC at the offset of B. The last
    // character starts no pair, so a one-character text yields no words.
    const std::size_t second = first + big5CharLength(bytes, first);
    if (second >= bytes.size()) break;
    const std::size_t end = second + big5CharLength(bytes, second);
    const int rc = word(context, 0, text + first, static_cast<int>(end - first), static_cast<int>(first),
                        static_cast<int>(end));
    // An error from FTS5's word callback ends the split and is passed back to FTS5.
    if (rc != SQLITE_OK) return rc;
    first = second;
  }
  return SQLITE_OK;
}

// FTS5 needs a non-null handle, so every splitter gets the address of one static that is never
// read.
int createSplitter(void*, const char**, int, Fts5Tokenizer** splitter) {
  static int nothing = 0;  // the splitter keeps no state
  *splitter = reinterpret_cast<Fts5Tokenizer*>(&nothing);
  return SQLITE_OK;
}

void deleteSplitter(Fts5Tokenizer*) {}

// SELECT fts5(?1), with a pointer bound under the type "fts5_api_ptr", writes the API pointer into
// api. If preparing the statement fails, the result is null and registration reports false.
fts5_api* fullTextApi(sqlite3* connection) {
  fts5_api* api = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  sqlite3_bind_pointer(stmt, 1, &api, "fts5_api_ptr", nullptr);
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return api;
}

// ------------------------------------------------------------ schema

std::vector<std::string> indexedColumns(const dbTableDescriptor& table) {
  // The columns keep their declared order, which appears in the created SQL that is later compared
  // with the stored SQL.
  std::vector<std::string> columns;
  for (const auto& f : table.getFields())
    if (f.type == dbFieldType::Text && f.isTextIndexed()) columns.push_back(f.name);
  return columns;
}

// "prefix"a", prefix"b", ...
std::string columnList(const std::vector<std::string>& columns, const std::string& prefix = "") {
  std::string list;
  for (const auto& c : columns) list += (list.empty() ? "" : ", ") + prefix + quoteName(c);
  return list;
}

// A missing object gives an empty string, which never equals the SQL wanted for it, so the index
// is then rebuilt.
std::string storedSql(dbConnection& connection, const std::string& name) {
  sqlite3_stmt* stmt = nullptr;
  const char* sql = "SELECT sql FROM sqlite_master WHERE name = ?";
  if (sqlite3_prepare_v2(connection.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) connection.fail(sql);
  sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  std::string stored;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  return stored;
}

struct Triggers {
  std::string insert, remove, update;
};

// With external content FTS5 does not see the row table's changes itself, so these triggers report
// them. The 'delete' command must carry the old column values so that the words they produced are
// removed. The update trigger fires only when an indexed column really changes; IS NOT also counts
// a change to or from NULL.
Triggers triggerSql(const std::string& table, const std::string& index, const std::vector<std::string>& columns) {
  const std::string t = quoteName(table), i = quoteName(index), key = quoteName(kRowKeyColumn);
  const std::string add = "INSERT INTO " + i + " (rowid, " + columnList(columns) + ") VALUES (new." + key + ", " +
                          columnList(columns, "new.") + ");";
  const std::string drop = "INSERT INTO " + i + " (" + i + ", rowid, " + columnList(columns) + ") VALUES ('delete', old." +
                           key + ", " + columnList(columns, "old.") + ");";
  std::string changed;
  for (const auto& c : columns)
    changed += (changed.empty() ? "" : " OR ") + std::string("old.") + quoteName(c) + " IS NOT new." + quoteName(c);
  return {
      "CREATE TRIGGER " + quoteName(index + ".insert") + " AFTER INSERT ON " + t + " BEGIN " + add + " END",
      "CREATE TRIGGER " + quoteName(index + ".delete") + " AFTER DELETE ON " + t + " BEGIN " + drop + " END",
      "CREATE TRIGGER " + quoteName(index + ".update") + " AFTER UPDATE OF " + columnList(columns) + " ON " + t +
          " WHEN " + changed + " BEGIN " + drop + " " + add + " END",
  };
}

// A phrase of the query language: the bytes as they are, quotes doubled.
std::string phrase(std::string_view run) {
  std::string quoted = "\"";
  for (char c : run) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

bool registerTextIndexWords(sqlite3* connection) {
  fts5_api* api = fullTextApi(connection);
  if (!api) return false;
  // One static table of callbacks serves every connection.
  static fts5_tokenizer splitter{createSplitter, deleteSplitter, splitIntoPairs};
  return api->xCreateTokenizer(api, kWordsName, nullptr, &splitter, nullptr) == SQLITE_OK;
}

std::string dbTextIndexName(std::string_view table) { return "_kestrelon_words_" + std::string(table); }

void dbCreateTextIndex(dbConnection& connection, const dbTableDescriptor& table) {
  const std::vector<std::string> columns = indexedColumns(table);
  // With no indexed columns the function returns before anything else, so an index left from an
  // earlier schema is not dropped.
  if (columns.empty()) return;
  const std::string index = dbTextIndexName(table.getName());
  // Texts of the row's own table, read back only to rebuild; no sizes per
  // row (nothing ranks the matches).
  const std::string create = "CREATE VIRTUAL TABLE " + quoteName(index) + " USING fts5(" + columnList(columns) +
                             ", content=" + quoteName(table.getName()) + ", content_rowid=" +
                             quoteName(kRowKeyColumn) + ", tokenize=" + quoteName(kWordsName) + ", columnsize=0)";
  const Triggers triggers = triggerSql(table.getName(), index, columns);
  // The index counts as current only when the table and all three triggers match their wanted SQL
  // exactly.
  const bool current = storedSql(connection, index) == create &&
                       storedSql(connection, index + ".insert") == triggers.insert &&
                       storedSql(connection, index + ".delete") == triggers.remove &&
                       storedSql(connection, index + ".update") == triggers.update;
  if (current) return;
  // The triggers are removed before the index table they write to.
  for (const char* kind : {".insert", ".delete", ".update"})
    connection.exec("DROP TRIGGER IF EXISTS " + quoteName(index + kind));
  connection.exec("DROP TABLE IF EXISTS " + quoteName(index));
  connection.exec(create);
  // 'rebuild' refills the index from every row of the content table, and only then do the triggers
  // start recording changes.
  connection.exec("INSERT INTO " + quoteName(index) + " (" + quoteName(index) + ") VALUES ('rebuild')");
  connection.exec(triggers.insert);
  connection.exec(triggers.remove);
  connection.exec(triggers.update);
}

// The pattern is cut at % and _ into runs of literal characters. Only runs of at least two
// characters can produce pair words, so shorter runs are dropped. Pattern %AB_CDE% gives {col} :
// ("AB" AND "CDE"). The query asks only that each run appear somewhere in the column; it does not
// check their order or the single-character gaps between them. A nullopt result means no run can
// narrow the search.
std::optional<std::string> dbTextIndexQuery(std::string_view column, std::string_view pattern) {
  std::vector<std::string_view> runs;
  std::size_t runStart = 0, chars = 0, pos = 0;
  auto endRun = [&](std::size_t end) {
    if (chars >= 2) runs.push_back(pattern.substr(runStart, end - runStart));
    chars = 0;
  };
  while (pos < pattern.size()) {
    const std::size_t length = big5CharLength(pattern, pos);
    // Only a one-byte character is tested, and pos advances by whole characters, so a byte inside
    // a two-byte character is never taken for a wildcard.
    if (length == 1 && (pattern[pos] == '%' || pattern[pos] == '_')) {
      endRun(pos);
      runStart = pos + 1;
    } else {
      ++chars;
    }
    pos += length;
  }
  endRun(pos);
  if (runs.empty()) return std::nullopt;
  // Appended, not "{" + std::string: GCC 12 flags a prefix inserted at the
  // front of a temporary (-Wrestrict) in optimised builds.
  std::string query = "{";
  // {column} : limits every phrase of the query to that one column.
  query.append(column).append("} : (");
  for (std::size_t i = 0; i < runs.size(); ++i) query += (i ? " AND " : "") + phrase(runs[i]);
  return query + ")";
}
