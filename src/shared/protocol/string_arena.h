#pragma once
// tolvarBuffer: an arena of NUL-terminated texts that must outlive a call.
// A text handed out stays valid and unchanged until reset() or destruction;
// blocks are kept for reuse after reset() and freed only by the destructor.
// Not synchronised: one thread at a time.
#include <cstddef>
#include <memory>
#include <vector>

class tolvarBuffer {
 public:
  tolvarBuffer();
  ~tolvarBuffer();
  tolvarBuffer(const tolvarBuffer&) = delete;
  tolvarBuffer& operator=(const tolvarBuffer&) = delete;

  // Copies the text into the arena. A null or empty text gives one shared
  // empty string and takes no room.
  const char* put(const char* text);
  // Starts again at the first block; earlier texts get overwritten.
  void reset();

  // The sizes of the chained blocks, first to last (for diagnostics).
  std::vector<std::size_t> blockSizes() const;

 private:
  struct MemBlock {
    std::unique_ptr<char[]> data;
    std::size_t size;
    std::unique_ptr<MemBlock> next;
  };
  static std::unique_ptr<MemBlock> makeBlock(std::size_t size);

  std::size_t used = 0;  // bytes taken in the current block
  std::unique_ptr<MemBlock> first;
  MemBlock* current;
};
