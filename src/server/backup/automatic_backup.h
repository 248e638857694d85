#pragma once
// Writing the archives of an automatic backup (daily or on exit) into the
// slot it claimed.
#include <functional>
#include <string>
#include <vector>

#include "server/backup/backup_settings_store.h"

class TBackupFile;
class tolvarDatabase;

// Writes the slot's archive into every folder the settings name (or the
// working folder), one after the other; `beforeEach` is told each archive's
// path first. Returns the paths that could not be written.
std::vector<std::string> writeAutomaticArchives(TBackupFile& backup, tolvarDatabase& db, const ClaimedSlot& claimed,
                                                bool onExit,
                                                const std::function<void(const std::string&)>& beforeEach = {});
