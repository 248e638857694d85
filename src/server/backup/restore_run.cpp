// Reading an archive back: TBackupFile::Restore and its helpers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/file_times.h"
#include "platform/files.h"
#include "server/backup/archive_format.h"
#include "server/backup/backup_file.h"
#include "server/backup/chunk_codec.h"
#include "server/backup/restore_target.h"
#include "shared/format/concat.h"

namespace {

namespace fs = std::filesystem;

// When text is shorter than prefix, compare takes only the characters it has and cannot match, so
// no length check is needed.
bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The volume number of a "NEXT:DISKnnn" entry.
int volumeOfEntry(const std::string& name) {
  // The caller has already checked the prefix. The rest must be exactly three decimal digits:
  // "007" gives 7, while "7" or "00a" is rejected as a damaged archive.
  const std::string digits = name.substr(archive::kVolumeEntry.size());
  if (digits.size() != 3 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
      }))
    throw archive::ReadError("bad volume entry");
  return std::stoi(digits);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A file being restored: written under a temporary name in the target's
// folder, and put in place only when all of its data has arrived.
struct OpenTarget {
  std::string finalName;
  // Created by createTempFile beside the final name; it is either moved over finalName by
  // finishTarget or deleted by abandonTarget.
  std::string tempName;
  std::int32_t fileTime = 0;
  std::ofstream stream;
};

}  // namespace

// Holds the state of one restore: the open volume, the reader over it and at most one file being
// written. The owner's flags, callbacks, counters and error code are read and updated directly
// through c_.
class TBackupFile::RestoreRun {
 public:
  RestoreRun(TBackupFile& owner, const std::string& archiveName, const std::string& destination)
      : c_(owner), archiveName_(archiveName), destination_(destination) {}
  // A run that leaves through an exception, or stops early, still deletes its half-written
  // temporary file.
  ~RestoreRun() { abandonTarget(); }

  bool run() {
    // A failure to open the archive or read its head throws straight to Restore's caller. Errors
    // inside the entries are turned into the owner's error code by fail instead, and the run
    // returns false.
    if (!openArchive()) throw TBackupException(backupErrorText(beCannotReadArchive));
    readHead();
    bool reachedEnd = false;
    try {
      reachedEnd = readEntries();
    } catch (const archive::ReadError&) {
      c_.fail(beCannotReadArchive);
    } catch (const archive::TargetError&) {
      c_.fail(beCannotReadFile);
    } catch (const archive::CompressionError&) {
      c_.fail(beCompression);
    }
    // Without the end entry the current target is incomplete: its temporary file is deleted, and
    // the final name keeps whatever it held before.
    if (!reachedEnd) abandonTarget();
    // Success needs all three conditions: the end entry was read, no error was recorded, and no
    // stop was requested.
    return reachedEnd && c_.errorCode_ == beNone && c_.continue_;
  }

 private:
  bool openArchive() {
    // The stream name reads from the owner's inStream_ instead of a file; such an archive cannot
    // span volumes (see nextVolume).
    if (archiveName_ == archive::kStreamName) {
      reader_.attach(c_.inStream_);
      return c_.inStream_ != nullptr;
    }
    volume_.open(archiveName_, std::ios::binary);
    reader_.attach(&volume_);
    return volume_.is_open();
  }

  // The head is a text, read and discarded here, followed by the total size and the file count
  // that progress is measured against.
  void readHead() {
    try {
      reader_.readText();
      c_.totalSize_ = reader_.readInt32();
      c_.fileCount_ = reader_.readInt32();
    } catch (const archive::ReadError&) {
      throw TBackupException(backupErrorText(beCannotReadArchive));
    }
    // processed_ restarts at zero for each restore.
    c_.processed_ = 0;
  }

  // True when the entry that ends the archive was read.
  bool readEntries() {
    while (c_.continue_) {
      // Every entry starts with a name length. Zero ends the archive, a volume name switches
      // files, and any other name is an archived file.
      const std::int32_t length = reader_.readInt32();
      if (length == 0) {
        finishTarget();
        return true;
      }
      if (length < 0) throw archive::ReadError("negative name length");
      const std::string name = reader_.readBytes(length);
      if (startsWith(name, archive::kVolumeEntry)) {
        if (nextVolume(volumeOfEntry(name))) continueSection();
        continue;
      }
      // A new file entry means the previous target has all its data, so that target is put in
      // place before the next one opens.
      finishTarget();
      readFileEntry(name);
    }
    return false;
  }

  void readFileEntry(const std::string& name) {
    const std::int32_t fileTime = reader_.readInt32();
    c_.currentFile_ = name;
    // With an empty destination, restoreTarget returns the archived path itself, so
    // RestoreFullPath only matters when a destination folder is given.
    const auto target = restoreTarget(name, destination_, c_.RestoreFullPath && !destination_.empty());
    std::string targetName = target.value_or("");
    bool restore = false;
    // A name that restoreTarget refuses, and the archive's file-list entry, are never offered to
    // OnRestoreFile; they are skipped.
    if (target && name != archive::kFileListEntry) {
      restore = wanted(targetName, fileTime);
      if (c_.OnRestoreFile) c_.OnRestoreFile(c_, targetName, fileTime, restore);
    }
    // Folders are created only for a file that will be written. If that fails, the entry's data is
    // read and thrown away, which keeps the reader at the start of the next entry.
    if (restore && !targetName.empty() && createFolders(fs::path(targetName).parent_path().string())) {
      openTarget(targetName, fileTime);
      try {
        c_.readSection(reader_, &target_->stream, true, true);
      } catch (const TInvalidArchiveType&) {
        throw archive::TargetError("no data section");
      }
      return;
    }
    c_.readSection(reader_, nullptr, false, false);
  }

  // existing holds the time of a file already at the target path. The archived value is cast to
  // unsigned before the comparison. For example, rmNewer restores when there is no file or the
  // archived time is later; rmExistingNewer restores only in the second case.
  bool wanted(const std::string& targetName, std::int32_t archivedTime) const {
    const auto existing = fileExists(targetName) ? fileDosTime(targetName) : std::nullopt;
    const bool newer = existing && static_cast<std::uint32_t>(archivedTime) > *existing;
    switch (c_.RestoreMode) {
      case rmAll: return true;
      case rmNoOverwrite: return !existing;
      case rmNewer: return !existing || newer;
      case rmExisting: return existing.has_value();
      case rmExistingNewer: return newer;
    }
    // Reached only for a mode outside the listed cases.
    return false;
  }

  // Asks for volume `volume` until its file is there; only asks, never
  // deletes. False when the run was stopped.
  bool nextVolume(int volume) {
    // A volume entry inside a stream archive means the archive is damaged.
    if (archiveName_ == archive::kStreamName) throw archive::ReadError("a stream has no volumes");
    volume_.close();
    const std::string name = archive::volumeName(archiveName_, volume);
    // The loop asks again while needDisk agrees and the file is still missing. With no OnNeedDisk
    // handler nothing can supply the file, so a missing volume ends the run with a read error.
    for (;;) {
      if (!c_.needDisk(volume)) return false;
      if (fileExists(name)) break;
      if (!c_.OnNeedDisk) throw archive::ReadError("next volume missing");
    }
    // Resets the state flags left from reading the previous volume before the next one is opened.
    volume_.clear();
    volume_.open(name, std::ios::binary);
    if (!volume_.is_open()) throw archive::ReadError("cannot open volume");
    return true;
  }

  // A volume starts with the rest of the file the previous one ended in.
  void continueSection() {
    // Data that continues into this volume goes to the same open target, or is skipped when that
    // file was not being restored.
    if (target_) c_.readSection(reader_, &target_->stream, true, true);
    else c_.readSection(reader_, nullptr, false, false);
  }

  void openTarget(const std::string& finalName, std::int32_t fileTime) {
    const fs::path path(finalName);
    // The temporary file goes in the final file's own folder, named with a leading dot and a
    // ".part-" suffix, so that replaceFile only moves it within that folder.
    const auto tempName = createTempFile(path.parent_path().string(), concat({".", path.filename().string(), ".part-"}));
    if (!tempName) throw archive::TargetError("cannot create target");
    target_.emplace();
    target_->finalName = finalName;
    target_->tempName = *tempName;
    target_->fileTime = fileTime;
    target_->stream.open(*tempName, std::ios::binary | std::ios::trunc);
    if (!target_->stream.is_open()) throw archive::TargetError("cannot create target");
  }

  void finishTarget() {
    if (!target_) return;
    // OnFileRestored sees the stream while it is still open.
    if (c_.OnFileRestored) c_.OnFileRestored(c_, target_->finalName, target_->stream);
    target_->stream.close();
    // If this throws, target_ is still set, so abandonTarget (called from run or from the
    // destructor) deletes the temporary file.
    if (target_->stream.fail() || !replaceFile(target_->tempName, target_->finalName))
      throw archive::TargetError("cannot write target");
    // The time is applied only once the final name exists; its result is not checked.
    setFileDosTime(target_->finalName, static_cast<std::uint32_t>(target_->fileTime));
    target_.reset();
    // Counts only the files that were put in place.
    ++c_.filesDone_;
  }

  void abandonTarget() {
    if (!target_) return;
    target_->stream.close();
    // Only the partial temporary file is removed; the final name is left as it was.
    std::remove(target_->tempName.c_str());
    target_.reset();
  }

  TBackupFile& c_;
  std::string archiveName_;
  std::string destination_;
  std::ifstream volume_;
  archive::Reader reader_;
  std::optional<OpenTarget> target_;
};

// A missing archive file returns false at once, with no state changed. Otherwise the error, count
// and stop flag are reset, one RestoreRun is made, and any recorded error is reported through
// MessageError.
bool TBackupFile::Restore(const std::string& archiveName, const std::string& destination) {
  std::string folder = destination;
  // A given destination always ends in '/': "out" becomes "out/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (archiveName != archive::kStreamName && !fileExists(archiveName)) return false;
  errorCode_ = beNone;
  filesDone_ = 0;
  continue_ = true;
  busy_ = true;
  bool done = false;
  try {
    done = RestoreRun(*this, archiveName, folder).run();
  } catch (...) {
    busy_ = false;
    throw;
  }
  resetProgress("", 100);
  busy_ = false;
  if (errorCode_ != beNone) MessageError(errorCode_);
  return done;
}
