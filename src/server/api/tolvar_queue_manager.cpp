/*
 * Moves each slot between two stacks under mutex_: start() runs the lobby's rounds and after each
 * puts ready connections into free slots on the waiting list. Workers take from the waiting list,
 * serve without the lock, then return the slot to the free list and wake the lobby.
 */
#include "server/api/tolvar_queue_manager.h"

#include <algorithm>

#include "db/database.h"
#include "net/tcp_socket.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"

TolvarQueueManager::TolvarQueueManager(TolvarServerApi& server, dbDatabase& database, int threadCount,
                                       int slotCount)
    : threadCount_(std::max(threadCount, 1)),
      slotCount_(std::max(slotCount, 1)),
      server_(&server),
      database_(&database),
      lobby_(server) {
  slots_ = std::make_unique<WWWconnection[]>(static_cast<std::size_t>(slotCount_));
  // Pushing from the last index leaves slot 0 on top, so slots are first handed out in index
  // order.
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
  while (lobby_.waitAndHandle()) {
    std::lock_guard lock(mutex_);
    // A round may end because stop() woke the lobby; no slot is handed out after that.
    if (stopping_) return;
    dispatchReady();
  }
}

void TolvarQueueManager::dispatchReady() {
  // Ends when free slots or ready connections run out; a ready connection left over stays in the
  // lobby until a worker frees a slot and wakes it.
  while (freeList_ != nullptr) {
    auto ready = lobby_.takeReady();
    if (!ready) return;
    WWWconnection* slot = takeSlot(freeList_);
    server_->adopt(*slot, std::move(ready->socket), std::move(ready->peer), ready->loginDeadline,
                   ready->loginTurnReserved);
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

    serveSlot(*slot);

    lock.lock();
    putSlot(freeList_, slot);
    lobby_.wake();  // a slot is free for the next ready request
  }
}

void TolvarQueueManager::serveSlot(WWWconnection& slot) {
  const std::string peer = slot.getPeer() ? slot.getPeer() : "";
  const bool open = server_->serveRequest(slot);
  // A slot with userData after an open request has logged in: the lobby gets no socket back, and
  // this worker stays on the session until it ends.
  if (open && slot.userData) {
    // Logged in: the session keeps the slot from here on.
    lobby_.requestServed(peer, nullptr, std::nullopt);
    server_->serve(slot);
    return;
  }
  // A connection still open without a session returns its socket to the lobby with its login
  // deadline; a closed one returns none.
  lobby_.requestServed(peer, open ? server_->release(slot) : nullptr, slot.loginDeadline);
}

void TolvarQueueManager::stop() {
  {
    std::lock_guard lock(mutex_);
    // A second call finds the workers already joined and does nothing.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  server_->cancelAccept();
  go_.notify_all();
  // Every slot being served now has its socket already; the acceptor, which
  // sees stopping_, gives no slot another one.
  for (int i = 0; i < slotCount_; ++i) server_->interrupt(slots_[static_cast<std::size_t>(i)]);
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}
