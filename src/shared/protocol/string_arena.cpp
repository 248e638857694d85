#include "shared/protocol/string_arena.h"

#include <cstring>

namespace {
constexpr std::size_t firstBlockSize = 512;
const char sharedEmptyText[] = "";
}  // namespace

std::unique_ptr<tolvarBuffer::MemBlock> tolvarBuffer::makeBlock(std::size_t size) {
  auto block = std::make_unique<MemBlock>();
  block->data = std::make_unique<char[]>(size);
  block->size = size;
  return block;
}

tolvarBuffer::tolvarBuffer() : first(makeBlock(firstBlockSize)), current(first.get()) {}

tolvarBuffer::~tolvarBuffer() {
  // Unlink the chain one block at a time: a long chain must not recurse.
  while (first) first = std::move(first->next);
}

const char* tolvarBuffer::put(const char* text) {
  if (text == nullptr || *text == '\0') return sharedEmptyText;
  const std::size_t length = std::strlen(text);
  while (used + length + 1 >= current->size) {
    if (current->next) {
      used = 0;
      current = current->next.get();
    } else {
      // The text goes at the same offset in a block just big enough for it.
      current->next = makeBlock(used + length + 2);
      current = current->next.get();
    }
  }
  char* copy = current->data.get() + used;
  std::memcpy(copy, text, length + 1);
  used += length + 1;
  return copy;
}

void tolvarBuffer::reset() {
  current = first.get();
  used = 0;
}

std::vector<std::size_t> tolvarBuffer::blockSizes() const {
  std::vector<std::size_t> sizes;
  for (const MemBlock* block = first.get(); block != nullptr; block = block->next.get()) {
    sizes.push_back(block->size);
  }
  return sizes;
}
