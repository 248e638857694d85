#pragma once
// The folders where file systems are mounted, offered where a Windows
// program would offer its drives.
#include <string>
#include <string_view>
#include <vector>

// The mount points of real file systems listed in a mount table (the text of
// /proc/self/mounts): "/" first, then the others sorted; kernel pseudo file
// systems and mounts that are not folders (single files) are left out.
std::vector<std::string> mountPointsIn(std::string_view mountTable);

// The mount points of this machine, from /proc/self/mounts; just "/" when
// the table cannot be read.
std::vector<std::string> machineMountPoints();

// The mount point among `mountPoints` that holds `path` (the longest prefix).
std::string mountPointOf(std::string_view path, const std::vector<std::string>& mountPoints);
