#pragma once
// The worker pool: connection slots built once and reused, a free list and a
// waiting list linked through the slots' `next`, and one worker thread per
// slot. The accepting thread keeps the connections without a session in the
// lobby (connection_lobby.h) and gives a free slot only to one whose request
// has arrived whole; after it, a connection that has logged in keeps its
// slot until its session ends, and one that has not goes back to the lobby.
// When every slot is busy, a ready request waits in the lobby.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/api/connection_lobby.h"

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

  // The accept loop, on the calling thread. Returns when accepting fails for
  // good or after stop(); connections being served go on until stop().
  void start();
  // Shut-down, from any thread: wakes the acceptor, ends every connection,
  // and joins the workers once they have finished their commands.
  void stop();

 private:
  void handleThread();
  void handle();
  // Serves the request the slot was given, then the session it may open.
  void serveSlot(WWWconnection& slot);
  // Gives ready connections to free slots; the caller holds mutex_.
  void dispatchReady();
  // The lists are stacks linked through the slots' `next`; the caller holds
  // mutex_ and takes only from a list that is not empty.
  static WWWconnection* takeSlot(WWWconnection*& list);
  static void putSlot(WWWconnection*& list, WWWconnection* slot);

  std::unique_ptr<WWWconnection[]> slots_;
  WWWconnection* freeList_ = nullptr;
  WWWconnection* waitingList_ = nullptr;
  std::mutex mutex_;
  std::condition_variable go_;  // a connection is waiting for a worker
  std::vector<std::thread> threads_;
  int threadCount_;
  int slotCount_;
  TolvarServerApi* server_;
  dbDatabase* database_;
  ConnectionLobby lobby_;
  bool stopping_ = false;
};
