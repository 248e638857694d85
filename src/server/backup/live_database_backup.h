#pragma once
// Writing one archive of the server's live database. No transaction of the
// calling thread stays open: the copy is one read of SQLite's backup API (a
// consistent state that commands keep writing past), and the archive is then
// compressed from that copy with no lock held, so a slow disk never holds up
// a command.
#include <string>

class TBackupFile;
class tolvarDatabase;

// Commits what the calling thread has open, stamps the database file with
// the time of the backup and archives a copy of the database into
// `archivePath`. The archive replaces a file of that name only once it is
// complete. True when the whole archive was written.
bool writeLiveDatabaseArchive(TBackupFile& backup, tolvarDatabase& db, const std::string& archivePath);
