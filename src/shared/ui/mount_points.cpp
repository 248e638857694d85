/*
 * Turns a mount table into the folders to offer, and finds which of them holds a path. Each line's
 * second field is unescaped. Lines for "/", pseudo file systems or anything under /proc, /sys or
 * /dev are dropped, and what remains must be an existing directory. A std::set sorts the rest and
 * drops duplicates before "/" is put in front. mountPointOf then picks the longest listed folder
 * containing the path.
 */
#include "shared/ui/mount_points.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::set<std::string, std::less<>> pseudoFileSystems = {
    "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs",
    "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs",
    "proc", "pstore", "rpc_pipefs", "securityfs", "selinuxfs", "sysfs", "tracefs"};

// True when path is the folder itself or lies below it at a slash: "/home/a" and "/home" are under
// "/home", "/homes" is not. Every absolute path is under "/".
bool isUnder(std::string_view path, std::string_view folder) {
  if (folder == "/") return !path.empty() && path.front() == '/';
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

bool isSystemFolder(std::string_view path) {
  return isUnder(path, "/proc") || isUnder(path, "/sys") || isUnder(path, "/dev");
}

// Mount tables write blanks, tabs, newlines and backslashes as octal escapes.
std::string unescapeMountField(std::string_view field) {
  std::string result;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, e.g. "\040" gives 0*64+4*8+0 =
    // 32, a blank; any other backslash is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                  (field[i + 3] - '0'));
      i += 3;
    } else {
      result += field[i];
    }
  }
  return result;
}

}  // namespace

std::vector<std::string> mountPointsIn(std::string_view mountTable) {
  std::set<std::string> others;
  std::istringstream lines{std::string(mountTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    // Lines with fewer than three fields are skipped.
    if (!(fields >> device >> mountPoint >> type)) continue;
    mountPoint = unescapeMountField(mountPoint);
    if (mountPoint == "/" || pseudoFileSystems.count(type) || isSystemFolder(mountPoint)) continue;
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path is
    // simply not listed.
    if (std::filesystem::is_directory(mountPoint, error)) others.insert(mountPoint);
  }
  // "/" heads the list even when the table is empty or unreadable.
  std::vector<std::string> result{"/"};
  result.insert(result.end(), others.begin(), others.end());
  return result;
}

std::vector<std::string> machineMountPoints() {
  std::ifstream table("/proc/self/mounts");
  std::ostringstream text;
  text << table.rdbuf();
  return mountPointsIn(text.str());
}

std::string mountPointOf(std::string_view path, const std::vector<std::string>& mountPoints) {
  // Starting from "/" means a path under no listed folder, a relative path or an empty list all
  // give "/"; on equal lengths the first match stays.
  std::string best = "/";
  for (const std::string& mountPoint : mountPoints)
    if (isUnder(path, mountPoint) && mountPoint.size() > best.size()) best = mountPoint;
  return best;
}
