#pragma once
// TZlib: deflates or inflates a whole stream into another in 4096-byte
// steps, reporting progress and the outcome through two events. The
// server packs the client program file with it.
#include <zlib.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

class TZlib {
 public:
  static constexpr std::size_t bufferSize = 4096;
  // The result of an operation stopped by setAborted(true).
  static constexpr int userAbort = -7;

  using ProgressEvent = std::function<void(TZlib& sender, unsigned percent)>;
  using ErrorEvent = std::function<void(TZlib& sender, const std::string& text, int code)>;

  TZlib();
  virtual ~TZlib();
  TZlib(const TZlib&) = delete;
  TZlib& operator=(const TZlib&) = delete;

  // Both rewind the streams first and the destination again at the end.
  // Result: 0, userAbort, or a zlib error code (Z_ERRNO when a stream fails).
  int compress(std::istream& source, std::ostream& destination, int level);
  int decompress(std::istream& source, std::ostream& destination);

  // Any thread, or an event handler: stops the running operation.
  void setAborted(bool aborted);
  // Share of the source consumed, 0 to 100.
  unsigned progressPercent() const;
  int result() const { return result_; }

  ProgressEvent OnProgress;  // after each step and once at the end
  ErrorEvent OnError;        // once per operation, "Success" included

 protected:
  virtual void doProgress();
  virtual void doError(const std::string& text, int code);

 private:
  enum class Direction { Deflate, Inflate };
  int run(Direction direction, std::istream& source, std::ostream& destination, int level);
  int begin(Direction direction, int level);
  int step(Direction direction, bool finishing);
  void end(Direction direction);
  bool inputAvailable();
  bool fillInput();
  // Writes what the last step produced; the number of bytes, or -1 on failure.
  long writeOutput();
  int report(int outcome);

  z_stream stream_{};
  std::istream* source_ = nullptr;
  std::ostream* destination_ = nullptr;
  uint64_t total_ = 0;
  std::atomic<int> result_{0};
  std::atomic<bool> aborted_{false};
  std::array<unsigned char, bufferSize> input_{};
  std::array<unsigned char, bufferSize> output_{};
};
