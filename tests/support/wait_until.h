#pragma once
// Waits for a state another thread or process brings about, looking again
// every few milliseconds. The deadline is generous: a sanitizer build on a
// loaded machine runs many times slower, and a test that waits for a state
// takes no longer for it when the state comes at once.
//
//   ASSERT_TRUE(waitUntil([&] { return server.logins().count() == 0; })) << "the session never ended";
#include <chrono>
#include <thread>

inline constexpr std::chrono::milliseconds stateDeadline = std::chrono::seconds(30);

// True once the state holds; false when the deadline passed first.
template <class State>
bool waitUntil(State holds, std::chrono::milliseconds deadline = stateDeadline) {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
