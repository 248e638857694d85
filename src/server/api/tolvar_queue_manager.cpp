#include "server/api/tolvar_queue_manager.h"

#include <algorithm>

#include "db/database.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"

TolvarQueueManager::TolvarQueueManager(TolvarServerApi& server, dbDatabase& database, int threadCount,
                                       int slotCount)
    : threadCount_(std::max(threadCount, 1)),
      slotCount_(std::max(slotCount, 1)),
      server_(&server),
      database_(&database) {
  slots_ = std::make_unique<WWWconnection[]>(static_cast<std::size_t>(slotCount_));
  for (int i = slotCount_ - 1; i >= 0; --i) putSlot(freeList_, &slots_[static_cast<std::size_t>(i)]);
  threads_.reserve(static_cast<std::size_t>(threadCount_));
  for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { handleThread(); });
}

TolvarQueueManager::~TolvarQueueManager() { stop(); }

WWWconnection* TolvarQueueManager::takeSlot(WWWconnection*& list) {
  WWWconnection* slot = list;
  list = slot->next;
  slot->next = nullptr;
  return slot;
}

void TolvarQueueManager::putSlot(WWWconnection*& list, WWWconnection* slot) {
  slot->next = list;
  list = slot;
}

void TolvarQueueManager::start() {
  std::unique_lock lock(mutex_);
  for (;;) {
    done_.wait(lock, [this] { return freeList_ != nullptr || stopping_; });
    if (stopping_) return;
    WWWconnection* slot = takeSlot(freeList_);

    lock.unlock();
    const bool accepted = server_->connect(*slot);
    lock.lock();
    if (!accepted || stopping_) {
      // The slot goes back unserved; its socket, if any, is dropped with it.
      server_->disconnect(*slot);
      putSlot(freeList_, slot);
      return;
    }
    putSlot(waitingList_, slot);
    go_.notify_one();
  }
}

void TolvarQueueManager::handleThread() {
  database_->attach();
  handle();
  database_->detach();
}

void TolvarQueueManager::handle() {
  std::unique_lock lock(mutex_);
  for (;;) {
    go_.wait(lock, [this] { return waitingList_ != nullptr || stopping_; });
    if (stopping_) return;
    WWWconnection* slot = takeSlot(waitingList_);
    lock.unlock();

    server_->serve(*slot);

    lock.lock();
    putSlot(freeList_, slot);
    done_.notify_one();
  }
}

void TolvarQueueManager::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  server_->cancelAccept();
  done_.notify_all();
  go_.notify_all();
  // A slot accepted after this point is dropped by the acceptor, which sees
  // stopping_; every slot being served now has its socket already.
  for (int i = 0; i < slotCount_; ++i) server_->interrupt(slots_[static_cast<std::size_t>(i)]);
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}
