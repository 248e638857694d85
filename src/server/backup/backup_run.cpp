// Writing an archive: TBackupFile::Backup and its helpers.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/archive_flag.h"
#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/held_temp_file.h"
#include "server/backup/backup_leftovers.h"
#include "server/backup/archive_format.h"
#include "server/backup/backup_file.h"
#include "server/backup/chunk_codec.h"
#include "server/backup/file_list.h"
#include "server/backup/volume_files.h"
#include "shared/format/blank_trim.h"

namespace {

namespace fs = std::filesystem;

// This is the largest total a 4-byte head field holds. The checks compare a size with kMaxTotal
// minus the running total, so the addition itself cannot overflow.
constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

// One file to write. archivedName is the name stored in the archive, and sourcePath is where the
// bytes are read from. isFileIdList marks the generated list, which is neither counted as done nor
// has an archive flag cleared.
struct ListedFile {
  std::string archivedName;
  std::string sourcePath;
  std::int64_t size = 0;
  bool isFileIdList = false;
};

// This first asks the filesystem whether both names are one existing file, which catches links and
// different spellings. If that fails, for instance because the archive does not exist yet, it
// compares the normalised absolute paths. Any error in normalising counts as different paths.
bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  std::error_code ecA;
  std::error_code ecB;
  const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a), ecA);
  const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b), ecB);
  return !ecA && !ecB && canonicalA == canonicalB;
}

// An archive must never land on a file it holds, nor on a database's side
// files, whose loss would damage that database.
bool mayWriteArchiveTo(const std::string& target, const std::vector<ListedFile>& files) {
  // Each listed name and source path is tried bare and with each suffix, so with "data.db" listed,
  // the target "data.db-wal" is refused.
  for (const ListedFile& file : files)
    for (const std::string& listed : {file.archivedName, file.sourcePath})
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (samePath(target, listed + suffix)) return false;
  return true;
}

std::optional<std::int64_t> regularFileSize(const std::string& path) {
  struct stat st {};
  // Missing paths, directories and other non-regular entries give nullopt. Callers use this both
  // to size a file and to skip it.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace

class TBackupFile::BackupRun {
 public:
  // When the name equals kStreamName, the archive goes to the owner's outStream_ instead of to
  // volume files.
  BackupRun(TBackupFile& owner, const std::string& archiveName)
      : c_(owner), archiveName_(archiveName), toStream_(archiveName == archive::kStreamName) {}

  bool run(const std::vector<TBackupSource>& sources) {
    bool complete = false;
    try {
      listFiles(sources);
      if (saveFileIds()) writeArchive();
      // complete is taken from continue_, so a run stopped by the user returns false even though
      // nothing threw.
      complete = c_.continue_;
    } catch (const archive::SourceError&) {
      c_.fail(beCannotReadFile);
    } catch (const archive::WriteError&) {
      c_.fail(beCannotWriteArchive);
    } catch (const archive::CompressionError&) {
      c_.fail(beCompression);
    }
    // Volume files are committed only after a complete file-based run, and a failed commit turns
    // the result into failure. Any incomplete run then calls abandon on the volumes.
    if (complete && !toStream_ && !volumes_.commit()) {
      c_.fail(beCannotWriteArchive);
      complete = false;
    }
    if (!complete) volumes_.abandon();
    return complete;
  }

 private:
  void listFiles(const std::vector<TBackupSource>& sources) {
    for (const TBackupSource& source : sources) {
      const auto size = regularFileSize(source.sourcePath);
      // Sources that are not regular files are skipped without error and do not count toward the
      // totals.
      if (!size) continue;
      // Sizes and the total are 4-byte values in the archive's head.
      if (*size > kMaxTotal - c_.totalSize_) throw archive::SourceError("too large for an archive");
      c_.totalSize_ += static_cast<std::int32_t>(*size);
      files_.push_back({std::string(trimBlanks(source.archivedName, Blanks::whitespace)), source.sourcePath, *size, false});
    }
    // The count is taken before saveFileIds inserts its entry, so the head's file count excludes
    // the list, while totalSize_ later includes the list's size.
    c_.fileCount_ = static_cast<std::int32_t>(files_.size());
  }

  // The list of times and sizes goes first, stored like a file.
  bool saveFileIds() {
    if (!c_.SaveFileID) return true;
    std::string text;
    for (const ListedFile& file : files_) {
      const std::int32_t time = static_cast<std::int32_t>(fileDosTime(file.sourcePath).value_or(0));
      // A file whose time cannot be read is listed with 0. Each line has the form
      // "a.txt\t1234=56\r\n".
      text += file.archivedName + "\t" + std::to_string(time) + "=" + std::to_string(file.size) + "\r\n";
    }
    if (!writeFileIdList(text)) {
      c_.fail(beFileIdList);
      return false;
    }
    if (static_cast<std::int64_t>(text.size()) > kMaxTotal - c_.totalSize_)
      throw archive::SourceError("too large for an archive");
    c_.totalSize_ += static_cast<std::int32_t>(text.size());
    // Inserting at the front makes the list the first file written. It is read back from the held
    // temp file under the fixed entry name.
    files_.insert(files_.begin(), {std::string(archive::kFileListEntry), fileIdTemp_->path(),
                                   static_cast<std::int64_t>(text.size()), true});
    return true;
  }

  bool writeFileIdList(const std::string& text) {
    // The temp file stays held in fileIdTemp_ for the whole run, so writeFile can still read it
    // after saveFileIds returns.
    fileIdTemp_ = HeldTempFile::create(systemTempFolder(), backupTemp::kFileIdListPrefix);
    if (!fileIdTemp_) return false;
    std::ofstream out(fileIdTemp_->path(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // A failed open or write both leave the stream failed, and close sets the failure if flushing
    // fails, so one check covers all three.
    return !out.fail();
  }

  void writeArchive() {
    // Below this, a volume could end before its first block.
    if (c_.MaxSize < 0 || (c_.MaxSize > 0 && c_.MaxSize <= archive::kVolumeReserve))
      throw archive::WriteError("volume size too small");
    openVolume(archiveName_);
    // The head holds the title, the total size and the file count, followed by one entry per file
    // and a 0 after the last one.
    writer_.writeText(c_.BackupTitle);
    writer_.writeInt32(c_.totalSize_);
    writer_.writeInt32(c_.fileCount_);
    c_.processed_ = 0;
    c_.written_ = 0;
    for (const ListedFile& file : files_) {
      if (!c_.continue_) return;
      // Each file is checked again when its turn comes, so a file that vanished after listing is
      // skipped silently.
      if (regularFileSize(file.sourcePath)) writeFile(file);
    }
    // The closing 0 is written only when the run was not stopped.
    if (c_.continue_) writer_.writeInt32(0);
  }

  void openVolume(const std::string& name) {
    if (toStream_) {
      if (c_.outStream_ == nullptr) throw archive::WriteError("no stream");
      writer_.attach(c_.outStream_);
      return;
    }
    if (!mayWriteArchiveTo(name, files_)) throw archive::WriteError("archive would replace a source");
    std::ofstream* stream = volumes_.open(name);
    if (stream == nullptr) throw archive::WriteError("cannot create volume");
    writer_.attach(stream);
  }

  void writeFile(const ListedFile& file) {
    c_.currentFile_ = file.archivedName;
    writer_.writeText(file.archivedName);
    std::ifstream in(file.sourcePath, std::ios::binary);
    const auto time = fileDosTime(file.sourcePath);
    // The file's name has already been written at this point, but throwing ends the whole run.
    if (!in || !time) throw archive::SourceError("cannot open source");
    writer_.writeInt32(static_cast<std::int32_t>(*time));
    writeSections(in);
    if (file.isFileIdList) return;
    ++c_.filesDone_;
    // Only real files count toward filesDone_ and can have their archive flag cleared.
    if (c_.SetArchiveFlag) clearArchiveFlag(file.archivedName);
  }

  // One data section per volume that the file's data reaches.
  void writeSections(std::ifstream& in) {
    for (;;) {
      writer_.writeBytes(archive::kSectionMarker);
      // written_ counts 4 bytes for the marker.
      c_.written_ += 4;
      // Blocks are written until the user stops, the volume reaches its limit or the file runs
      // out, and the loop has an empty body. A 0 length then closes the section.
      while (c_.continue_ && !volumeFull() && writeBlock(in)) {
      }
      writer_.writeInt32(0);
      // peek shows whether data remains. A file that ends exactly at a volume's limit therefore
      // gets no empty section in the next volume.
      if (in.peek() == std::ifstream::traits_type::eof() || !c_.continue_) return;
      if (!changeVolume()) return;
    }
  }

  bool volumeFull() const {
    // This is checked before each block, so a volume takes no more blocks once its position
    // reaches MaxSize less the reserve.
    return c_.MaxSize != 0 && writer_.position() >= c_.MaxSize - archive::kVolumeReserve;
  }

  // False when the file has no more data.
  bool writeBlock(std::ifstream& in) {
    std::string chunk(archive::kChunkSize, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // A short read at the end of the file sets eof and fail but not bad, so only a real read error
    // throws. gcount then gives the bytes actually read.
    if (in.bad()) throw archive::WriteError("source read failed");
    chunk.resize(static_cast<std::size_t>(in.gcount()));
    if (chunk.empty()) return false;
    // processed_ counts raw source bytes, while written_ counts the payload plus its 4-byte
    // length.
    c_.processed_ += static_cast<std::int64_t>(chunk.size());
    const archive::Block block = archive::encodeChunk(chunk, zlibLevel());
    // The length is positive for a compressed payload and negative for a stored one, as
    // encodeChunk decides.
    writer_.writeInt32(block.length);
    writer_.writeBytes(block.payload);
    c_.written_ += static_cast<std::int64_t>(block.payload.size()) + 4;
    c_.progress(c_.currentFile_, c_.processed_);
    return true;
  }

  int zlibLevel() const {
    switch (c_.CompressionLevel) {
      case clNone: return 0;
      case clDefault: return -1;
      case clMax: return 9;
      case clFastest: break;
    }
    // clFastest, and any value the switch does not name, maps to level 1.
    return 1;
  }

  // False when the run was stopped at the prompt for the next volume.
  bool changeVolume() {
    // A stream cannot span volumes. volume_ starts at 1, so the first change makes volume 2, and
    // going past kMaxVolume throws.
    if (toStream_ || ++volume_ > archive::kMaxVolume) throw archive::WriteError("cannot start another volume");
    // The entry naming the next volume goes into the current volume before it is closed. Only
    // after the close does needDisk ask for the next one, and its refusal stops the run without an
    // error code.
    writer_.writeText(archive::volumeEntryName(volume_));
    if (!volumes_.close()) throw archive::WriteError("volume write failed");
    if (!c_.needDisk(volume_)) return false;
    openVolume(archive::volumeName(archiveName_, volume_));
    return true;
  }

  // The owner's settings and counters are read and updated directly throughout the run.
  TBackupFile& c_;
  const std::string archiveName_;
  const bool toStream_;
  std::vector<ListedFile> files_;
  std::unique_ptr<HeldTempFile> fileIdTemp_;
  VolumeFiles volumes_;
  archive::Writer writer_;
  int volume_ = 1;
};

bool TBackupFile::Backup(const std::vector<std::string>& patterns, const std::string& archiveName) {
  errorCode_ = beNone;
  busy_ = true;
  const bool toStream = archiveName == archive::kStreamName;
  const auto files = expandFilePatterns(patterns, [&](const std::string& path) {
    std::error_code ec;
    // The archive itself is never included. An error while comparing counts as a different file.
    if (!toStream && std::filesystem::equivalent(path, archiveName, ec)) return false;
    // In incremental mode only files whose archive flag is set are kept.
    return backupMode_ != bmIncremental || archiveFlagSet(path);
  });
  std::vector<TBackupSource> sources;
  // Each file is archived under its own path as its name.
  for (const std::string& file : files) sources.push_back({file, file});
  return BackupSources(sources, archiveName);
}

bool TBackupFile::BackupSources(const std::vector<TBackupSource>& sources, const std::string& archiveName) {
  // The counters are reset here, not in Backup, because BackupSources can also be called directly.
  errorCode_ = beNone;
  busy_ = true;
  continue_ = true;
  resetProgress("", 0);
  totalSize_ = 0;
  fileCount_ = 0;
  filesDone_ = 0;
  processed_ = 0;
  written_ = 0;
  // The BackupRun is a temporary, so its temp file and volume objects are released as soon as the
  // run returns.
  const bool complete = BackupRun(*this, archiveName).run(sources);
  // Progress is set to 100 whether or not the run succeeded.
  resetProgress("", 100);
  busy_ = false;
  // The error is reported after busy_ is cleared.
  if (errorCode_ != beNone) MessageError(errorCode_);
  return complete;
}
