#include "platform/held_temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files.h"

std::unique_ptr<HeldTempFile> HeldTempFile::create(const std::string& folder, const std::string& prefix) {
  std::string pattern = (folder.empty() ? std::string(".") : folder) + "/" + prefix + "XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  // flock, not fcntl: SQLite's own POSIX locks on the file are not disturbed,
  // and this lock goes only when this descriptor closes.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::unlink(pattern.c_str());
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<HeldTempFile>(new HeldTempFile(std::move(pattern), fd));
}

HeldTempFile::~HeldTempFile() {
  ::unlink(path_.c_str());
  ::close(fd_);
}

int removeAbandonedTempFiles(const std::string& folder, const std::string& prefix) {
  int removed = 0;
  for (const std::string& name : matchingFiles(folder, prefix + "*")) {
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Held: another process is still writing it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}
