#pragma once
// A temporary file that other processes can tell is in use: it holds an
// exclusive flock for as long as the object lives and is removed with it.
// A process that was killed leaves its file unlocked, and whoever starts
// next removes it (removeAbandonedTempFiles), without touching the files of
// a process still at work in the same folder.
#include <memory>
#include <string>

class HeldTempFile {
 public:
  // Creates and holds "<folder>/<prefix>XXXXXX"; nothing when it can't.
  static std::unique_ptr<HeldTempFile> create(const std::string& folder, const std::string& prefix);
  // Removes the file, then lets go of it.
  ~HeldTempFile();
  HeldTempFile(const HeldTempFile&) = delete;
  HeldTempFile& operator=(const HeldTempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  HeldTempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// Removes the files of `folder` whose names begin with `prefix` and that no
// process holds; returns how many it removed.
int removeAbandonedTempFiles(const std::string& folder, const std::string& prefix);
