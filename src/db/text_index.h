#pragma once
// A word index over the texts a search names with "like '%...%'": for each
// table with fields flagged dbTextIndexed, a full-text table over those
// columns whose words are the pairs of neighbouring Big5 characters. It only
// narrows: a "like" on such a field is still decided by the Big5 match, on
// the rows whose text holds every pair of the pattern's characters in a row.
// Triggers keep it in the same transaction as its rows; a file that lacks
// it (or has it over other columns) gets it built when it opens.
#include <optional>
#include <string>
#include <string_view>

#include "db/sqlite_connection.h"
#include "db/descriptor.h"

struct sqlite3;

// Registers the word splitter on a connection; false when SQLite refuses.
bool registerTextIndexWords(sqlite3* connection);

// Creates or rebuilds the table's word index and its triggers when they are
// not as the descriptor says; nothing for a table without indexed texts.
void dbCreateTextIndex(dbConnection& connection, const dbTableDescriptor& table);

// The name of the table's word index.
std::string dbTextIndexName(std::string_view table);

// The full-text query that every text matching the Big5 pattern on the
// column also matches: each run of two or more characters between
// wildcards, as a phrase. Nothing when the pattern has no such run (a
// single character, or wildcards only): the rows are then matched alone.
std::optional<std::string> dbTextIndexQuery(std::string_view column, std::string_view pattern);
