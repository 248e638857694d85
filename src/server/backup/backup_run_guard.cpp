/*
 * Guards share one atomic flag: exchange lets only one guard find it false and take it, and only
 * that guard clears it.
 */
#include "server/backup/backup_run_guard.h"

#include <atomic>

namespace {
std::atomic<bool> runHeld {false};
}

BackupRunGuard::BackupRunGuard() : owns_(!runHeld.exchange(true)) {}

BackupRunGuard::~BackupRunGuard() {
  if (owns_) runHeld = false;
}

bool BackupRunGuard::running() { return runHeld; }
