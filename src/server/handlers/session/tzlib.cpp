/*
 * Drives one zlib stream through two loops. The first refills the 4096-byte input and steps
 * without flushing until the source is used up, an error occurs, the stream ends or the run is
 * aborted; the second drains what remains. Each step's output is written at once, so output_ is
 * free for the next step. report turns the final code into the result and the single OnError call,
 * with an abort outranking any zlib outcome.
 */
#include "server/handlers/session/tzlib.h"

#include <istream>
#include <ostream>

namespace {

uint64_t streamSize(std::istream& source) {
  source.seekg(0, std::ios::end);
  const std::streamoff size = source.tellg();
  source.seekg(0, std::ios::beg);
  // When tellg fails it gives -1, so the size counts as 0 and progress reads 100.
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

}  // namespace

TZlib::TZlib() = default;

TZlib::~TZlib() = default;

void TZlib::doProgress() {
  if (OnProgress) OnProgress(*this, progressPercent());
}

void TZlib::doError(const std::string& text, int code) {
  if (OnError) OnError(*this, text, code);
}

void TZlib::setAborted(bool aborted) {
  aborted_ = aborted;
  // The result is set at once, so result() shows the abort before the loops notice aborted_.
  if (aborted) result_ = userAbort;
}

unsigned TZlib::progressPercent() const {
  if (total_ == 0) return 100;
  const uint64_t consumed = stream_.total_in;
  // Above ten million bytes the product could overflow on small words.
  const uint64_t percent = total_ <= 10'000'000 ? consumed * 100 / total_ : consumed / (total_ / 100);
  return static_cast<unsigned>(percent > 100 ? 100 : percent);
}

int TZlib::compress(std::istream& source, std::ostream& destination, int level) {
  return run(Direction::Deflate, source, destination, level);
}

int TZlib::decompress(std::istream& source, std::ostream& destination) {
  return run(Direction::Inflate, source, destination, 0);
}

int TZlib::begin(Direction direction, int level) {
  // Zeroing sets zalloc, zfree and opaque to null, which zlib's init functions take as the default
  // allocator.
  stream_ = z_stream{};
  return direction == Direction::Deflate ? deflateInit(&stream_, level) : inflateInit(&stream_);
}

void TZlib::end(Direction direction) {
  if (direction == Direction::Deflate) {
    deflateEnd(&stream_);
  } else {
    inflateEnd(&stream_);
  }
}

bool TZlib::inputAvailable() {
  return stream_.avail_in > 0 || source_->peek() != std::istream::traits_type::eof();
}

bool TZlib::fillInput() {
  // Bytes a step left unconsumed are used before anything new is read.
  if (stream_.avail_in > 0) return true;
  source_->read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(input_.size()));
  if (source_->bad()) return false;
  stream_.next_in = input_.data();
  stream_.avail_in = static_cast<uInt>(source_->gcount());
  return true;
}

int TZlib::step(Direction direction, bool finishing) {
  stream_.next_out = output_.data();
  stream_.avail_out = static_cast<uInt>(output_.size());
  if (direction == Direction::Deflate) return deflate(&stream_, finishing ? Z_FINISH : Z_NO_FLUSH);
  // inflate gives out what it holds without Z_FINISH, which would call a
  // full output buffer an error.
  return inflate(&stream_, Z_NO_FLUSH);
}

long TZlib::writeOutput() {
  const std::size_t produced = output_.size() - stream_.avail_out;
  destination_->write(reinterpret_cast<const char*>(output_.data()), static_cast<std::streamsize>(produced));
  stream_.avail_out = static_cast<uInt>(output_.size());
  return destination_->good() ? static_cast<long>(produced) : -1;
}

int TZlib::run(Direction direction, std::istream& source, std::ostream& destination, int level) {
  source_ = &source;
  destination_ = &destination;
  // Clearing the flags lets a stream that an earlier run read to its end be sought and read again.
  source.clear();
  destination.clear();
  destination.seekp(0);
  total_ = streamSize(source);
  aborted_ = false;
  result_ = begin(direction, level);
  if (result_ != Z_OK) return report(result_);

  int result = Z_OK;
  while (!aborted_ && inputAvailable()) {
    if (!fillInput()) {
      result = Z_ERRNO;
      break;
    }
    result = step(direction, false);
    if (writeOutput() < 0) result = Z_ERRNO;
    if (result != Z_OK) break;
    doProgress();
  }
  // Whatever the stream still holds; the end of the stream gives Z_STREAM_END.
  while (result == Z_OK && !aborted_) {
    result = step(direction, true);
    const long written = writeOutput();
    if (written < 0) result = Z_ERRNO;
    // A step that produced nothing ends the drain, as does any code other than Z_OK, Z_STREAM_END
    // included.
    if (written <= 0) break;
  }
  result_ = result;
  doProgress();
  end(direction);
  const int outcome = report(result);
  destination.seekp(0);
  return outcome;
}

int TZlib::report(int outcome) {
  if (aborted_) {
    result_ = userAbort;
    doError("User Abort", userAbort);
    return userAbort;
  }
  // Z_STREAM_END is the normal end of a stream, so it reports as 0.
  if (outcome == Z_OK || outcome == Z_STREAM_END) {
    result_ = Z_OK;
    doError("Success", Z_OK);
    return Z_OK;
  }
  result_ = outcome;
  doError("Zlib Error", outcome);
  return outcome;
}
