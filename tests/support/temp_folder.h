#pragma once
// A new folder under the system's temporary folder, removed with everything
// in it when the object goes; and a stay in a working folder for the code
// that works in the process's current folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TempFolder {
 public:
  // The folder handed out is named after the prefix, one level under the
  // unique folder: its name never ends in random letters, which the code
  // under test may read (a working folder whose name ends in "db" keeps
  // fewer backups).
  explicit TempFolder(const std::string& prefix = "kestrelon") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    unique_ = std::filesystem::canonical(pattern);
    path_ = unique_ / prefix;
    std::filesystem::create_directory(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(unique_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path unique_;
  std::filesystem::path path_;
};

// Makes the folder the process's current folder until the object goes.
class InWorkingFolder {
 public:
  explicit InWorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InWorkingFolder(const InWorkingFolder&) = delete;
  InWorkingFolder& operator=(const InWorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};
