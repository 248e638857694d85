#pragma once
// Taking a database out of an archive and checking it, before anything
// replaces the live database.
#include <string>

// True when `path` is an SQLite database that passes its integrity check;
// otherwise `problem` says why.
bool isSoundDatabase(const std::string& path, std::string* problem = nullptr);

struct ExtractedDatabase {
  bool sound = false;
  std::string path;     // where the database was written
  std::string problem;  // why it is not sound
};

// Restores only the file named `databaseFileName` from the archive into
// `folder` and checks that the archive was complete and the database is sound.
ExtractedDatabase extractDatabase(const std::string& archiveName, const std::string& folder,
                                  const std::string& databaseFileName);
