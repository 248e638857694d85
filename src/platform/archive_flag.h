#pragma once
// The "archive attribute" of a file: set when the file has changed since it
// was last backed up. This platform has no such attribute, so clearing it
// records the file's time of last modification in an extended attribute; the
// flag is set again as soon as that time differs. A file system without
// extended attributes keeps every flag set.
#include <string>

bool archiveFlagSet(const std::string& path);
// True when the flag is now clear.
bool clearArchiveFlag(const std::string& path);
