/*
 * Each volume of an archive is written to a temporary file beside its final name. The pair of
 * names is recorded, and commit renames every temporary file at the end. The one stream, current_,
 * serves each volume in turn.
 */
#include "server/backup/volume_files.h"

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "shared/format/concat.h"

std::ofstream* VolumeFiles::open(const std::string& finalName) {
  const std::filesystem::path path(finalName);
  // A bare name such as "a.tbk" has no parent, so its temporary file goes in "." with a name
  // starting ".a.tbk.part-".
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  const auto tempName = createTempFile(folder, concat({".", path.filename().string(), ".part-"}));
  if (!tempName) return nullptr;
  // The pair is recorded before the stream opens, so abandon deletes the temporary file even when
  // opening fails.
  volumes_.push_back({*tempName, finalName});
  current_.open(*tempName, std::ios::binary | std::ios::trunc);
  return current_.is_open() ? &current_ : nullptr;
}

bool VolumeFiles::close() {
  if (!current_.is_open()) return true;
  current_.close();
  const bool written = !current_.fail();
  // The fail bits are cleared so the same stream can open the next volume.
  current_.clear();
  return written;
}

bool VolumeFiles::commit() {
  if (!close()) return false;
  for (const Volume& volume : volumes_)
    if (!replaceFile(volume.tempName, volume.finalName)) return false;
  volumes_.clear();
  return true;
}

void VolumeFiles::abandon() {
  close();
  for (const Volume& volume : volumes_) std::remove(volume.tempName.c_str());
  volumes_.clear();
}
