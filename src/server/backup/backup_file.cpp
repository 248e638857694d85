/*
 * Implements TBackupFile's stream entry points, the reading of archive titles, the decoding of
 * sections, and the progress, disk and error reporting that backup and restore runs share. A
 * stream backup or restore points outStream_ or inStream_ at the caller's stream, runs the
 * ordinary Backup or Restore under a fixed stream name, then clears the pointer. A section is a
 * four-byte marker followed by length-prefixed blocks and ends at a zero length; a positive length
 * is a compressed block and a negative one stored bytes. continue_ is the shared stop flag: Stop,
 * fail and the event handlers clear it, and section loops end once it is false.
 */
#include "server/backup/backup_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "server/backup/archive_format.h"
#include "server/backup/chunk_codec.h"

namespace {

// processed / total as a whole percentage, rounded to nearest with halves to even.
TPercentage roundedPercent(std::int64_t processed, std::int64_t total) {
  // An empty or unknown total counts as fully done, which also avoids dividing by zero.
  if (total <= 0) return 100;
  const std::int64_t scaled = processed * 100;
  std::int64_t quotient = scaled / total;
  // For 1 of 8, 100/8 is 12 rest 4; twice the rest equals 8, a tie, and 12 is even so it stays 12.
  // For 3 of 8, 37 rest 4 is a tie on an odd quotient, so the result is 38.
  const std::int64_t twiceRest = 2 * (scaled % total);
  if (twiceRest > total || (twiceRest == total && quotient % 2 == 1)) ++quotient;
  // The cap keeps a processed count above the total at 100.
  return static_cast<TPercentage>(std::min<std::int64_t>(quotient, 100));
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Strips a trailing carriage return, so lists with CRLF line ends split the same as LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

const char* backupErrorText(int error) {
  switch (error) {
    case beCannotReadFile: return "Cannot read file";
    case beOverwriteFailed: return "Overwriting file failed";
    case beCannotReadArchive: return "Cannot read archive";
    case beCannotWriteArchive: return "Cannot write to archive";
    case beInvalidArchive: return "Invalid archive type";
    case beCompression: return "Compression error";
    case beFileIdList: return "Cannot create temporary file to save the file IDs";
    default: return "";
  }
}

void TBackupFile::setBackupMode(TBackupMode mode) {
  backupMode_ = mode;
  // Incremental mode turns the archive flag on; switching back to bmAll leaves it set.
  if (mode == bmIncremental) SetArchiveFlag = true;
}

bool TBackupFile::BackupToStream(const std::vector<std::string>& patterns, std::ostream* stream) {
  if (stream == nullptr) return false;
  MaxSize = 0;  // a stream never spans volumes
  outStream_ = stream;
  bool done = false;
  try {
    done = Backup(patterns, std::string(archive::kStreamName));
  } catch (...) {
    // Any exception makes the call return false, with busy_ cleared.
    busy_ = false;
  }
  // The stream pointer is cleared on both the normal and the exception path.
  outStream_ = nullptr;
  return done;
}

bool TBackupFile::RestoreFromStream(std::istream* stream, const std::string& destination) {
  if (stream == nullptr) return false;
  inStream_ = stream;
  bool done = false;
  try {
    done = Restore(std::string(archive::kStreamName), destination);
  } catch (...) {
    busy_ = false;
  }
  inStream_ = nullptr;
  return done;
}

std::string TBackupFile::GetArchiveTitle(const std::string& archiveName, std::vector<std::string>* fileIds) {
  // The counters are reset first, so a missing or unopenable archive leaves them at zero.
  totalSize_ = 0;
  fileCount_ = 0;
  filesDone_ = 0;
  std::error_code ec;
  // A missing archive yields an empty title without any report; one that exists but cannot be
  // opened reports beCannotReadArchive.
  if (!std::filesystem::exists(archiveName, ec)) return {};
  std::ifstream file(archiveName, std::ios::binary);
  if (!file) {
    MessageError(beCannotReadArchive);
    return {};
  }
  return readTitle(file, fileIds);
}

std::string TBackupFile::GetArchiveTitleFromStream(std::istream* stream, std::vector<std::string>* fileIds) {
  if (stream == nullptr) return {};
  try {
    return readTitle(*stream, fileIds);
  } catch (...) {
    return {};
  }
}

std::string TBackupFile::readTitle(std::istream& stream, std::vector<std::string>* fileIds) {
  archive::Reader reader(&stream);
  std::string title;
  try {
    std::string readTitle = reader.readText();
    totalSize_ = reader.readInt32();
    fileCount_ = reader.readInt32();
    // The title is kept only after the size and the count have also been read, so a head cut short
    // yields an empty title.
    title = std::move(readTitle);
    const std::int32_t nameLength = reader.readInt32();
    // When nothing follows the head, or the caller wants no IDs, only the title is read.
    if (nameLength <= 0 || fileIds == nullptr) return title;
    // The first entry is taken as the file-ID list only when its name matches; any other first
    // entry is left unread.
    if (reader.readBytes(nameLength) != archive::kFileListEntry) return title;
    reader.readInt32();  // the list's file time
    std::ostringstream text;
    // readSection loops only while continue_ is true, and an earlier stopped run may have left it
    // false.
    continue_ = true;
    readSection(reader, &text, true, false);
    *fileIds = splitLines(text.str());
  } catch (const std::exception&) {
    MessageError(beInvalidArchive);
  }
  return title;
}

void TBackupFile::DeCompress(std::istream& source, std::ostream* target, bool write) {
  archive::Reader reader(&source);
  // Progress is counted only when the target is an std::ofstream.
  const bool toFile = dynamic_cast<std::ofstream*>(target) != nullptr;
  readSection(reader, target, write, toFile);
}

void TBackupFile::readSection(archive::Reader& reader, std::ostream* target, bool write, bool countProgress) {
  const std::string marker = reader.readBytes(4);
  // The marker is compared up to its first NUL, so "EC2\0" matches.
  if (marker.substr(0, marker.find('\0')) != "EC2") throw TInvalidArchiveType();
  constexpr auto kLimit = static_cast<std::int32_t>(archive::kChunkSize);
  while (continue_) {
    const std::int32_t length = reader.readInt32();
    if (length == 0) break;
    // A block never exceeds one chunk either way, so a larger length means damage and is rejected
    // before anything is allocated.
    if (length < -kLimit || length > kLimit) throw archive::ReadError("block length out of range");
    const std::int64_t size = length < 0 ? -static_cast<std::int64_t>(length) : length;
    // Skipping still consumes the block's bytes, keeping the reader aligned on the next length.
    if (!write || target == nullptr) {
      reader.skip(size);
      continue;
    }
    const std::string payload = reader.readBytes(size);
    // A length of 300 reads 300 bytes and inflates them; a length of -300 reads 300 stored bytes
    // and uses them as they are.
    const std::string data = length > 0 ? archive::inflateBlock(payload) : payload;
    if (!target->write(data.data(), static_cast<std::streamsize>(data.size())))
      throw archive::TargetError("write failed");
    if (countProgress) {
      processed_ += static_cast<std::int64_t>(data.size());
      progress(currentFile_, processed_);
    }
  }
}

int TBackupFile::CompressionRate() const {
  // The rate is the share saved: writing 30 of 100 bytes gives 100 - 30 = 70.
  return 100 - roundedPercent(written_, totalSize_);
}

void TBackupFile::MessageError(int error) {
  const std::string text = backupErrorText(error);
  // Without an OnError handler the text goes to standard error.
  if (OnError) OnError(*this, error, text);
  else std::cerr << "backup: " << text << '\n';
}

void TBackupFile::fail(int error) {
  errorCode_ = error;
  // Records the code and stops the current run through continue_; unlike MessageError, it reports
  // nothing.
  continue_ = false;
}

void TBackupFile::progress(const std::string& filename, std::int64_t processed) {
  resetProgress(filename, roundedPercent(processed, totalSize_));
}

void TBackupFile::resetProgress(const std::string& filename, TPercentage percent) {
  if (!OnProgress) return;
  bool goOn = true;
  OnProgress(*this, filename, percent, goOn);
  // A handler that sets goOn to false stops the run.
  if (!goOn) continue_ = false;
}

bool TBackupFile::needDisk(int volume) {
  bool goOn = true;
  // The volume number is narrowed to 16 bits for the event; with no handler the volume counts as
  // ready.
  if (OnNeedDisk) OnNeedDisk(*this, static_cast<std::uint16_t>(volume), goOn);
  if (!goOn) continue_ = false;
  return goOn;
}
