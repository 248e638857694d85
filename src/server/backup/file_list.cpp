/*
 * Turns backup patterns into one list of absolute file paths. Each pattern text first goes through
 * parsePattern, which trims blanks and splits off a trailing separate "/s" word. A single Expander
 * then collects the results of all patterns. For a folder, Expander walks its subfolders first,
 * recursively, and only then the folder's own matches, so deeper files come before shallower ones.
 * Its add step drops repeats and any path that accept refuses.
 */
#include "server/backup/file_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/files.h"
#include "shared/format/blank_trim.h"

namespace {

namespace fs = std::filesystem;

struct Pattern {
  std::string mask;
  bool withSubfolders = false;
};

// "/s" counts only as a word of its own at the end, so a path such as
// "/srv/s/x" keeps its meaning.
Pattern parsePattern(const std::string& text) {
  const std::string trimmed(trimBlanks(text, Blanks::whitespace));
  const std::size_t size = trimmed.size();
  // The size > 2 test makes sure a character stands before "/s". For "*.* /s" (6 characters) index
  // 2 is a space, so the mask becomes "*.*" with subfolders; "a/s" has 'a' there and stays a plain
  // mask.
  if (size > 2 && trimmed.compare(size - 2, 2, "/s") == 0 &&
      std::isspace(static_cast<unsigned char>(trimmed[size - 3])) != 0)
    return {std::string(trimBlanks(trimmed.substr(0, size - 2), Blanks::whitespace)), true};
  return {trimmed, false};
}

class Expander {
 public:
  explicit Expander(const std::function<bool(const std::string&)>& accept) : accept_(accept) {}

  void expand(const fs::path& mask, bool withSubfolders) {
    // The folder is made absolute and normalized, so the same file reached through two differently
    // written patterns gives the same string, and add can then catch it as a repeat.
    const fs::path folder = fs::absolute(mask.parent_path()).lexically_normal();
    const std::string fileMask = mask.filename().string();
    if (withSubfolders)
      for (const std::string& sub : subfolders(folder.string())) expand(folder / sub / fileMask, true);
    for (const std::string& name : matchingFiles(folder.string(), fileMask)) add((folder / name).string());
  }

  std::vector<std::string> files;

 private:
  void add(const std::string& path) {
    // A linear search keeps the order in which files were first seen. A path that was seen once
    // and refused by accept is asked about again if another pattern reaches it.
    if (std::find(files.begin(), files.end(), path) == files.end() && accept_(path)) files.push_back(path);
  }

  // Held by reference: the accept function passed to expandFilePatterns must outlive the Expander,
  // which lives only for that call.
  const std::function<bool(const std::string&)>& accept_;
};

}  // namespace

std::vector<std::string> expandFilePatterns(const std::vector<std::string>& patterns,
                                            const std::function<bool(const std::string&)>& accept) {
  Expander expander(accept);
  for (const std::string& text : patterns) {
    const Pattern pattern = parsePattern(text);
    if (!pattern.mask.empty()) expander.expand(fs::path(pattern.mask), pattern.withSubfolders);
  }
  return std::move(expander.files);
}
