#pragma once
// The worker pool: connection slots built once and reused, a free list and a
// waiting list linked through the slots' `next`, and one worker thread per
// slot. The acceptor takes a free slot before it accepts, so when every slot
// is busy a new client waits in the listening socket's queue.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class dbDatabase;
class TolvarServerApi;
class WWWconnection;

class TolvarQueueManager {
 public:
  // Both counts are at least 1 (smaller values are raised to 1). Starts the
  // workers; each attaches to the database for its life.
  TolvarQueueManager(TolvarServerApi& server, dbDatabase& database, int threadCount, int slotCount);
  ~TolvarQueueManager();
  TolvarQueueManager(const TolvarQueueManager&) = delete;
  TolvarQueueManager& operator=(const TolvarQueueManager&) = delete;

  // The accept loop, on the calling thread. Returns when an accept fails for
  // good or after stop(); connections being served go on until stop().
  void start();
  // Shut-down, from any thread: wakes the acceptor, ends every connection,
  // and joins the workers once they have finished their commands.
  void stop();

 private:
  void handleThread();
  void handle();
  // The lists are stacks linked through the slots' `next`; the caller holds
  // mutex_ and takes only from a list that is not empty.
  static WWWconnection* takeSlot(WWWconnection*& list);
  static void putSlot(WWWconnection*& list, WWWconnection* slot);

  std::unique_ptr<WWWconnection[]> slots_;
  WWWconnection* freeList_ = nullptr;
  WWWconnection* waitingList_ = nullptr;
  std::mutex mutex_;
  std::condition_variable go_;    // a connection is waiting for a worker
  std::condition_variable done_;  // a slot came back to the free list
  std::vector<std::thread> threads_;
  int threadCount_;
  int slotCount_;
  TolvarServerApi* server_;
  dbDatabase* database_;
  bool stopping_ = false;
};
