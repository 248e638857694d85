/*
 * Runs the server on a thread of its own. start() blocks on a promise that serverThreadProc
 * fulfils once the listener has opened or failed; on success the thread stays in the pool's accept
 * loop until stop().
 */
#include "server/api/server_thread.h"

#include <algorithm>

#include "server/api/tolvar_queue_manager.h"
#include "server/api/tolvar_server_api.h"

ServerThread::ServerThread(TolvarServerApi& server, dbDatabase& database, int clients)
    : server_(server), database_(database), clients_(std::max(clients, 1)) {}

ServerThread::~ServerThread() { stop(); }

bool ServerThread::start(std::optional<std::string> address) {
  if (thread_.joinable()) return false;
  std::promise<bool> opened;
  auto result = opened.get_future();
  thread_ = std::thread(&ServerThread::serverThreadProc, this, address.value_or(defaultAddress),
                        std::move(opened));
  // On failure the thread has already set the promise and is returning, so the join is short.
  if (result.get()) return true;
  thread_.join();
  return false;
}

void ServerThread::serverThreadProc(std::string address, std::promise<bool> opened) {
  if (!server_.open(address, listenQueueLength)) {
    opened.set_value(false);
    return;
  }
  server_.commandTimeLimit = commandTimeLimit;
  pool_ = std::make_unique<TolvarQueueManager>(server_, database_, clients_, clients_);
  opened.set_value(true);
  pool_->start();
}

void ServerThread::stop() {
  if (!thread_.joinable()) return;
  // Stopping the pool cancels accepting, which ends the accept loop on the thread so the join can
  // return; the listener closes only after.
  pool_->stop();
  thread_.join();
  pool_.reset();
  server_.close();
}
