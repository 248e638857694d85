/*
 * Maps an archived name to the path it is written back to. split breaks the name on either
 * separator, drops empty and "." parts, and records whether it had a leading root or drive.
 * restoreTarget refuses any ".." part, then joins the parts with "/" under the destination.
 */
#include "server/backup/restore_target.h"

#include <cctype>
#include <vector>

#include "shared/format/concat.h"

namespace {

struct SplitName {
  bool absolute = false;
  std::vector<std::string> parts;
};

bool isDrive(const std::string& part) {
  return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0])) != 0;
}

SplitName split(const std::string& name) {
  SplitName split;
  split.absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
  std::string part;
  auto flush = [&] {
    // A drive such as "C:" counts only as the first part. It marks the name absolute and is
    // dropped, so "C:\data\a.db" gives the parts data and a.db.
    if (split.parts.empty() && isDrive(part)) split.absolute = true;
    else if (!part.empty() && part != ".") split.parts.push_back(part);
    part.clear();
  };
  for (char c : name) {
    if (c == '/' || c == '\\') flush();
    else part += c;
  }
  flush();
  return split;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  // Parts are joined with "/" whichever separator the archive used, with no leading or trailing
  // separator.
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

}  // namespace

std::optional<std::string> restoreTarget(const std::string& archivedName, const std::string& destination,
                                         bool keepFolders) {
  const SplitName name = split(archivedName);
  if (name.parts.empty()) return std::nullopt;
  for (const std::string& part : name.parts)
    if (part == "..") return std::nullopt;
  if (destination.empty()) return concat({name.absolute ? "/" : "", join(name.parts)});
  const std::string folder = destination.back() == '/' ? destination : destination + "/";
  // For example, "\data\a.db" with destination "out" gives "out/data/a.db" when folders are kept,
  // and "out/a.db" when they are not.
  return folder + (keepFolders ? join(name.parts) : name.parts.back());
}
