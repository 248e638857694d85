#pragma once
// Where an archived file is written back. Archived names come from a file
// that may have been damaged or made by someone else, so no name may lead
// outside the destination folder.
#include <optional>
#include <string>

// `destination` is a folder ("" for the archived path itself). With
// `keepFolders`, the archived path (without its drive or root) is kept below
// the destination; otherwise only the file name is. Both "/" and "\" separate
// folders. Nothing for a name with a ".." part or without a file name.
std::optional<std::string> restoreTarget(const std::string& archivedName, const std::string& destination,
                                         bool keepFolders);
