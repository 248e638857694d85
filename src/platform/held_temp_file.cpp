#include "platform/held_temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

// True when `path` still names the file open on `fd`.
bool stillNamed(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<HeldTempFile> HeldTempFile::create(const std::string& folder, const std::string& prefix) {
  // Another process's start may clean the folder between the creation and
  // the lock: it then holds the new file, or has removed it already. Either
  // way that file is given up and another one made.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string pattern = (folder.empty() ? std::string(".") : folder) + "/" + prefix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    // flock, not fcntl: SQLite's own POSIX locks on the file are not
    // disturbed, and this lock goes only when this descriptor closes.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, pattern))
      return std::unique_ptr<HeldTempFile>(new HeldTempFile(std::move(pattern), fd));
    ::close(fd);
  }
  return nullptr;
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
