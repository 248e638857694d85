// The word index over searched texts narrows a like to the rows that can
// match and never changes what it selects: every pattern selects exactly the
// rows the Big5 match alone selects, through inserts, updates, deletes,
// rollbacks, and on a file made before the index existed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <vector>

#include "db/big5_like.h"
#include "db/query_compiler.h"
#include "fixture.h"
#include "shared/format/concat.h"

namespace {

struct TNote {
  static constexpr const char* dbTableName = "TNote";
  static const dbTableDescriptor& dbDescriptor();
  std::string title;
  std::string body;
  int32_t n = 0;
};

const dbTableDescriptor& TNote::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TNote>()
                                             .field("title", &TNote::title, dbTextIndexed)
                                             .field("n", &TNote::n)
                                             .field("body", &TNote::body, dbTextIndexed)
                                             .table();
  return table;
}
[[maybe_unused]] const bool registered = (TNote::dbDescriptor(), true);

// Texts whose second bytes look like the pattern language's own characters
// (功 and 么 end in '\', 北 and 于 in '_', 四 in '|'), runs that meet only
// across a character boundary, quotes, ASCII, a lone lead byte at the end.
std::vector<std::string> trickyTexts() {
  return {big5("許功蓋"), big5("功蓋世"), big5("北北于"), "ab" + big5("北") + "c", "a%b", "a_b", "12345",
          "12x45", "", big5("功") + "\xA5", "say \"hi\" " + big5("許功"), big5("么四北功"), big5("一世") + "ab",
          // B5 5C A5 5C holds the bytes of 功 only across a character boundary.
          "\xB5\x5C\xA5\x5C", big5("陳大文") + " " + big5("陳大") + "x" + big5("文")};
}

// Patterns long enough for the index, too short for it, and with wildcards
// everywhere; '_' is one whole Big5 character.
std::vector<std::string> patterns() {
  return {"%" + big5("許功") + "%", "%" + big5("功") + "%", big5("許") + "_" + big5("蓋"), "%" + big5("許功蓋") + "%",
          big5("許功") + "%", "%" + big5("功蓋"), "%" + big5("北北") + "%", "%" + big5("北") + "_%", "%ab%", "%a%",
          "%%", "", "%12_45%", "%1_3%", "%_%", "%\"hi\"%", "%" + big5("么四") + "%" + big5("北功"),
          "%\x5C\xA5%", "%" + big5("陳大文") + "%", "%" + big5("大文") + "%", "a%b", "%a_b%", "%" + big5("功") + "\xA5"};
}

std::set<oid_t> selected(const std::string& field, const std::string& pattern) {
  dbQuery q;
  q.add(field).add(" like ").bind(pattern);
  dbCursor<TNote> rows;
  std::set<oid_t> oids;
  for (bool more = rows.select(q) > 0; more; more = rows.gotoNext()) oids.insert(rows.currentOid());
  return oids;
}

// What the Big5 match alone selects, row by row.
std::set<oid_t> matchedAlone(const std::string& field, const std::string& pattern) {
  dbCursor<TNote> rows;
  std::set<oid_t> oids;
  for (bool more = rows.select() > 0; more; more = rows.gotoNext()) {
    const std::string& text = field == "title" ? rows->title : rows->body;
    if (big5Like(text, pattern)) oids.insert(rows.currentOid());
  }
  return oids;
}

void expectSameAsTheMatchAlone(const char* when) {
  for (const std::string field : {"title", "body"})
    for (const auto& pattern : patterns())
      EXPECT_EQ(selected(field, pattern), matchedAlone(field, pattern)) << when << ": " << field << " like " << pattern;
}

bool narrowed(const std::string& pattern) {
  dbQuery q;
  q.add("title like ").bind(pattern);
  return dbCompileQuery(TNote::dbDescriptor(), q).sql.find("MATCH") != std::string::npos;
}

using TextIndex = DatabaseTest;

TEST_F(TextIndex, SelectsWhatTheBig5MatchAloneSelectsThroughEveryChange) {
  const std::vector<std::string> texts = trickyTexts();
  std::vector<dbReference<TNote>> rows;
  for (std::size_t i = 0; i < texts.size(); ++i)
    rows.push_back(db.insert(TNote{texts[i], texts[texts.size() - 1 - i], static_cast<int32_t>(i)}));
  db.commit();
  expectSameAsTheMatchAlone("inserted");

  // Texts moved between rows, one changed only in a field nothing indexes.
  for (std::size_t i = 0; i < rows.size(); i += 2) db.update(rows[i], TNote{texts[(i + 3) % texts.size()], texts[i], 7});
  db.update(rows[1], TNote{texts[1], texts[texts.size() - 2], 99});
  db.commit();
  expectSameAsTheMatchAlone("updated");

  db.remove(rows[0]);
  db.remove(rows[3]);
  db.commit();
  expectSameAsTheMatchAlone("removed");

  db.insert(TNote{big5("許功蓋"), big5("許功蓋"), 0});
  db.remove(rows[4]);
  db.rollback();
  expectSameAsTheMatchAlone("rolled back");
  db.commit();
}

TEST_F(TextIndex, NarrowsOnlyWhereTwoCharactersStandInARow) {
  const struct {
    std::string pattern;
    bool narrowed;
  } cases[] = {
      {"%" + big5("許功") + "%", true},   {"%" + big5("功") + "%", false},       {big5("許") + "_" + big5("蓋"), false},
      {"%ab%", true},                      {"%a%b%", false},                       {"%%", false},
      {"", false},                         {"%" + big5("北") + "%", false},        {"%" + big5("北北") + "%", true},
      {"_" + big5("功") + "_", false},     {"%" + big5("功") + "%" + big5("蓋世") + "%", true},
  };
  for (const auto& c : cases) EXPECT_EQ(narrowed(c.pattern), c.narrowed) << c.pattern;
  // Not for a negated like, nor where the pattern is a column.
  EXPECT_EQ(dbCompileQuery(TNote::dbDescriptor(), dbQuery("not title like '%ab%'")).sql.find("MATCH"), std::string::npos);
  EXPECT_EQ(dbCompileQuery(TNote::dbDescriptor(), dbQuery("title like body")).sql.find("MATCH"), std::string::npos);
}

TEST_F(TextIndex, NegatedAndOrEdLikesSelectAsTheMatchAlone) {
  for (const auto& text : trickyTexts()) db.insert(TNote{text, big5("北北"), 1});
  db.commit();
  const std::string pattern = "%" + big5("許功") + "%";
  const std::set<oid_t> alone = matchedAlone("title", pattern);
  auto select = [](const std::string& condition, const std::string& value) {
    dbQuery q;
    q.add(condition.substr(0, condition.find('?'))).bind(value).add(condition.substr(condition.find('?') + 1));
    dbCursor<TNote> rows;
    std::set<oid_t> oids;
    for (bool more = rows.select(q) > 0; more; more = rows.gotoNext()) oids.insert(rows.currentOid());
    return oids;
  };
  std::set<oid_t> all;
  {
    dbCursor<TNote> rows;
    for (bool more = rows.select() > 0; more; more = rows.gotoNext()) all.insert(rows.currentOid());
  }
  std::set<oid_t> rest;
  for (oid_t oid : all)
    if (!alone.count(oid)) rest.insert(oid);
  EXPECT_EQ(select("not (title like ?)", pattern), rest);
  EXPECT_EQ(select("title like ? or n = 2", pattern), alone);
  EXPECT_EQ(select("n = 1 and (body like '%x%' or title like ?)", pattern), alone);
}

TEST(TextIndexOnOldFiles, AFileMadeWithoutTheIndexGetsItBuiltWhenItOpens) {
  TempFolder folder;
  const std::string file = folder.file("old.db");
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  std::string sql = "CREATE TABLE TNote (_oid INTEGER PRIMARY KEY, title TEXT, n INTEGER, body TEXT);";
  const std::vector<std::string> texts = trickyTexts();
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO TNote (title, n, body) VALUES (?, 0, ?)", -1, &insert, nullptr), SQLITE_OK);
  for (const auto& text : texts) {
    sqlite3_bind_text(insert, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(h);

  dbDatabase db;
  ASSERT_TRUE(db.open("Old", file.c_str()));
  db.beginTransaction(dbSharedLock);
  EXPECT_EQ(selected("title", concat({"%", big5("許功"), "%"})).size(), 2u);
  expectSameAsTheMatchAlone("opened");
  db.commit();
  db.close();
  // Opened again, the index is kept as it is.
  ASSERT_TRUE(db.open("Old", file.c_str()));
  db.beginTransaction(dbSharedLock);
  expectSameAsTheMatchAlone("opened again");
  db.commit();
}

}  // namespace
