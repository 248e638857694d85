#include "platform/archive_flag.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <optional>

namespace {

constexpr const char* kBackedUpAttribute = "user.kestrelon.backed-up";

// The time of last modification, not the status-change time: writing the
// attribute itself moves the latter.
std::optional<std::string> modificationStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

bool archiveFlagSet(const std::string& path) {
  const auto stamp = modificationStamp(path);
  // A file that cannot be stat'ed counts as changed.
  if (!stamp) return true;
  char stored[64] = {};
  const ssize_t length = ::getxattr(path.c_str(), kBackedUpAttribute, stored, sizeof stored);
  // A missing attribute, an error (-1) or an empty value all leave the flag set.
  return length <= 0 || std::string(stored, static_cast<std::size_t>(length)) != *stamp;
}

bool clearArchiveFlag(const std::string& path) {
  const auto stamp = modificationStamp(path);
  if (!stamp) return false;
  return ::setxattr(path.c_str(), kBackedUpAttribute, stamp->data(), stamp->size(), 0) == 0;
}
