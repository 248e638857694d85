#pragma once
// The server thread: opens the listening socket, makes the worker pool with
// one worker per client slot, and runs the pool's accept loop.
#include <sys/socket.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class dbDatabase;
class TolvarServerApi;
class TolvarQueueManager;

class ServerThread {
 public:
  static constexpr const char* defaultAddress = "localhost:8125";
  // The system's largest: the accepting side takes every connection at
  // once, and a burst from one machine must not fill the queue for others.
  static constexpr int listenQueueLength = SOMAXCONN;

  // clients: the number of connection slots and workers (at least 1).
  ServerThread(TolvarServerApi& server, dbDatabase& database, int clients);
  ~ServerThread();
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  // Starts the thread with its own copy of the address (the default when
  // none is given) and returns once the server listens (true) or could not
  // open (false; the thread has then ended).
  bool start(std::optional<std::string> address = std::nullopt);
  // Closes the listener, ends every connection, joins the workers and the
  // thread. The database stays open for its owner to close.
  void stop();

  // Given to the server when the thread opens it.
  std::chrono::milliseconds commandTimeLimit{std::chrono::seconds(60)};

 private:
  void serverThreadProc(std::string address, std::promise<bool> opened);

  TolvarServerApi& server_;
  dbDatabase& database_;
  int clients_;
  std::thread thread_;
  std::unique_ptr<TolvarQueueManager> pool_;
};
