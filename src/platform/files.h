#pragma once
// File-system calls the backup archives need: folders, temporary names,
// wildcard enumeration and free space.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The folder for temporary files ($TMPDIR, else /tmp).
std::string systemTempFolder();
// Creates a new empty file "<folder>/<prefix>XXXXXX" that no other caller can
// be given, and returns its name; nothing when it cannot be created.
std::optional<std::string> createTempFile(const std::string& folder, const std::string& prefix);
// Creates the folder and every missing parent; true when the folder exists after.
bool createFolders(const std::string& folder);
// Names (not paths) of the ordinary files in `folder` whose names match the
// shell wildcard `mask` ("*" and "?"; "*.*" matches every name), sorted.
std::vector<std::string> matchingFiles(const std::string& folder, const std::string& mask);
// Names of the subfolders of `folder`, without "." and "..", sorted.
std::vector<std::string> subfolders(const std::string& folder);
// Free bytes for an unprivileged user on the file system holding `path`.
std::optional<std::uint64_t> freeBytes(const std::string& path);
// Puts `replacement` in the place of `target` in one step (same file system),
// the new file and the folder synced to disk before and after the rename,
// giving it the permissions of the file it replaces; true on success.
bool replaceFile(const std::string& replacement, const std::string& target);
