/*
 * A lease locks one process-wide mutex for its lifetime, and the arena itself is built on first
 * use.
 */
#include "server/handlers/session/shared_string_arena.h"

namespace {

std::mutex& arenaMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

SharedArenaLease::SharedArenaLease() : lock_(arenaMutex()) {}

tolvarBuffer& SharedArenaLease::arena() {
  static tolvarBuffer shared;
  return shared;
}
