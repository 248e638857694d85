#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

enum class EntryKind { file, folder };

bool isKind(const std::string& path, EntryKind kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return kind == EntryKind::file ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

// Directory entries of one kind whose names pass `accept`, sorted.
template <class Accept>
std::vector<std::string> listEntries(const std::string& folder, EntryKind kind, Accept accept) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !accept(name)) continue;
    if (isKind(folder + "/" + name, kind)) names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string systemTempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return (dir != nullptr && *dir != '\0') ? dir : "/tmp";
}

std::optional<std::string> createTempFile(const std::string& folder, const std::string& prefix) {
  std::string pattern = (folder.empty() ? std::string(".") : folder) + "/" + prefix + "XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return pattern;
}

bool createFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return isKind(folder, EntryKind::folder);
}

std::vector<std::string> matchingFiles(const std::string& folder, const std::string& mask) {
  // "*.*" means every name, dotted or not, as users of such masks expect.
  const bool everything = mask == "*.*" || mask == "*";
  return listEntries(folder, EntryKind::file, [&](const std::string& name) {
    return everything || ::fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD) == 0;
  });
}

std::vector<std::string> subfolders(const std::string& folder) {
  return listEntries(folder, EntryKind::folder, [](const std::string&) { return true; });
}

std::optional<std::uint64_t> freeBytes(const std::string& path) {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

namespace {

// Asks the disk to keep what was written to the file or folder. A file
// system that can't sync a folder (some network ones) refuses with EINVAL:
// there is nothing more to be had there.
bool syncToDisk(const std::string& path, EntryKind kind) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (kind == EntryKind::folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || (kind == EntryKind::folder && errno == EINVAL);
  ::close(fd);
  return synced;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

}  // namespace

bool replaceFile(const std::string& replacement, const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::chmod(replacement.c_str(), st.st_mode & 07777);
  // The new file and its name in the folder are on disk before the rename,
  // and the rename after it: a power cut then leaves the old file or the
  // whole new one, never a name for pages that were never written.
  const std::string folder = folderOf(target);
  if (!syncToDisk(replacement, EntryKind::file) || !syncToDisk(folder, EntryKind::folder)) return false;
  if (std::rename(replacement.c_str(), target.c_str()) != 0) return false;
  return syncToDisk(folder, EntryKind::folder);
}
