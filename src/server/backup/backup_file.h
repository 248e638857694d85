#pragma once
// TBackupFile packs files into one archive (optionally spread over volumes of
// limited size) and unpacks such an archive again. Every file is compressed
// in chunks of 16 KiB with zlib, so memory use stays fixed whatever the size.
//
// An archive is written under a temporary name beside its target and takes
// the target's name only when it is complete, so a failed run never costs the
// previous good archive. A restore writes each file under a temporary name
// and puts it in place only when all of its data has been read.
#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/backup/archive_io.h"

enum TBackupMode { bmAll, bmIncremental };
enum TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
using TPercentage = int;

// Error codes reported through MessageError.
enum TBackupError {
  beNone = 0,
  beCannotReadFile = 1,
  beOverwriteFailed = 2,
  beCannotReadArchive = 3,
  beCannotWriteArchive = 4,
  beInvalidArchive = 5,
  beCompression = 6,
  beFileIdList = 7,
};
const char* backupErrorText(int error);

// Raised by Restore when an archive's head or a skipped section is unreadable.
struct TBackupException : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A data section without its marker.
struct TInvalidArchiveType : TBackupException {
  TInvalidArchiveType() : TBackupException(backupErrorText(beInvalidArchive)) {}
};

// One file to archive: the name the archive records and the file whose bytes
// it holds (the same file, or a copy such as a database snapshot).
struct TBackupSource {
  std::string archivedName;
  std::string sourcePath;
};

class TBackupFile {
 public:
  using TProgressEvent =
      std::function<void(TBackupFile& sender, const std::string& filename, TPercentage percent, bool& Continue)>;
  using TNeedDiskEvent = std::function<void(TBackupFile& sender, std::uint16_t diskId, bool& Continue)>;
  using TRestoreFileEvent =
      std::function<void(TBackupFile& sender, std::string& filename, std::int32_t fa, bool& doRestore)>;
  using TFileRestoredEvent =
      std::function<void(TBackupFile& sender, const std::string& filename, std::ostream& stream)>;
  using TBackupErrorEvent = std::function<void(TBackupFile& sender, int error, const std::string& errString)>;

  // Properties.
  std::string Version() const { return "5.10"; }
  std::string BackupTitle;
  TBackupMode BackupMode() const { return backupMode_; }
  void setBackupMode(TBackupMode mode);
  TCompressionLevel CompressionLevel = clFastest;
  TRestoreMode RestoreMode = rmAll;
  std::int32_t MaxSize = 0;  // 0: one archive file; else the size a volume must not exceed
  bool SetArchiveFlag = false;
  TProgressEvent OnProgress;
  TNeedDiskEvent OnNeedDisk;
  TRestoreFileEvent OnRestoreFile;
  TFileRestoredEvent OnFileRestored;
  TBackupErrorEvent OnError;
  bool RestoreFullPath = false;
  bool SaveFileID = false;

  // Archives the files the patterns name ("path/with/*.wildcards", optionally
  // followed by the word "/s" for subfolders); true when the whole archive was written.
  bool Backup(const std::vector<std::string>& patterns, const std::string& archiveName);
  bool BackupToStream(const std::vector<std::string>& patterns, std::ostream* stream);
  // Archives the given files under their archived names.
  bool BackupSources(const std::vector<TBackupSource>& sources, const std::string& archiveName);

  // Restores into `destination` ("" for each file's archived path); true
  // when the archive was read to its end without error or stop. Throws
  // TBackupException when the archive's head cannot be read.
  bool Restore(const std::string& archiveName, const std::string& destination);
  bool RestoreFromStream(std::istream* stream, const std::string& destination);

  // The title; also sets TotalSize and FileCount and fills `fileIds` with
  // the file-ID list when the archive holds one.
  std::string GetArchiveTitle(const std::string& archiveName, std::vector<std::string>* fileIds);
  std::string GetArchiveTitleFromStream(std::istream* stream, std::vector<std::string>* fileIds);

  // Reads one data section from `source`; with `write`, its data goes to `target`.
  void DeCompress(std::istream& source, std::ostream* target, bool write);

  int CompressionRate() const;
  bool Busy() const { return busy_; }
  void Stop() { continue_ = false; }
  void MessageError(int error);

  int ErrorCode() const { return errorCode_; }
  std::int32_t TotalSize() const { return totalSize_; }
  std::int32_t FileCount() const { return fileCount_; }
  int FilesDone() const { return filesDone_; }

 private:
  class BackupRun;
  class RestoreRun;
  friend class BackupRun;
  friend class RestoreRun;

  void fail(int error);
  void progress(const std::string& filename, std::int64_t processed);
  void resetProgress(const std::string& filename, TPercentage percent);
  bool needDisk(int volume);
  // Section reader shared by Restore and GetArchiveTitle; `countProgress`
  // when the data is a restored file.
  void readSection(archive::Reader& reader, std::ostream* target, bool write, bool countProgress);
  std::string readTitle(std::istream& stream, std::vector<std::string>* fileIds);

  TBackupMode backupMode_ = bmAll;
  bool busy_ = false;
  std::atomic<bool> continue_ {true};
  int errorCode_ = beNone;
  std::int32_t totalSize_ = 0;
  std::int32_t fileCount_ = 0;
  std::int64_t processed_ = 0;
  std::int64_t written_ = 0;
  int filesDone_ = 0;
  std::string currentFile_;
  std::ostream* outStream_ = nullptr;
  std::istream* inStream_ = nullptr;
};
