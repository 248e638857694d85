#pragma once
// The server's one shared string arena, for texts that must outlive the
// call that made them. Workers use it one at a time: a lease holds it from
// construction to destruction, and a text put there stays unchanged at
// least that long.
#include <mutex>

#include "shared/protocol/string_arena.h"

class SharedArenaLease {
 public:
  SharedArenaLease();  // waits while another worker holds the arena
  tolvarBuffer& operator*() { return arena(); }
  tolvarBuffer* operator->() { return &arena(); }

 private:
  static tolvarBuffer& arena();
  std::unique_lock<std::mutex> lock_;
};
