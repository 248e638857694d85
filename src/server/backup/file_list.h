#pragma once
// Expands the patterns of a backup ("folder/*.mem", "folder/*.* /s") into the
// absolute paths of the files they name.
#include <functional>
#include <string>
#include <vector>

// Every file that a pattern matches, in pattern order; a pattern that ends
// with the separate word "/s" also takes the files of every subfolder, which
// come before the files of the folder itself. A file is listed once, and only
// when `accept` agrees.
std::vector<std::string> expandFilePatterns(const std::vector<std::string>& patterns,
                                            const std::function<bool(const std::string&)>& accept);
