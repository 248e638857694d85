#pragma once
// A real server on a loopback port over a real database file in a temporary
// folder, with a command table of test handlers, and a client to talk to it.
// Every test command opens a session, so the serve loop's own rules are
// tested on connections that hold a slot.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "support/temp_folder.h"
#include "support/test_client.h"

namespace servetest {

// Command indices of the test table.
enum Command : int32_t {
  Echo = 0,            // replies with the request body
  InsertDistrict = 1,  // body: a name; inserts a District row, replies 0
  InsertThenThrow = 2, // body: a name; inserts a District row, then raises
  Reserved = 3,        // has a handler, which must never run
  ThrowAtOnce = 5,     // raises before reading any body
  ReplyPeer = 6,       // replies with the peer's address, then the input and
                       // output buffers' capacities (4 bytes each)
  ReadPastEnd = 7,     // body: 4 bytes; reads 8
  ReplyThenEnd = 8,    // replies 0, then ends the session
  RawFlood = 9,        // writes 64 MiB raw, as a file download does
  KeepAlive = command::keepAlive,  // body: a text; no reply
  Logout = command::logout
};

// Whether a request of the test table carries a body.
bool hasBody(int32_t command);

// A client session on the test table.
using Client = testserver::TestClient;

class ServeLoop : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void startServer(int clients, std::chrono::milliseconds commandTimeLimit = std::chrono::seconds(60));
  int port() const { return server->port(); }
  // Waits (without a time limit of its own) until n sessions have ended.
  void waitForSessionEnds(int n);
  int sessionEnds();
  int countRows(const dbTableDescriptor& table);

  TempFolder tempFolder_{"kestrelon-serve"};
  std::filesystem::path folder;
  dbDatabase db;
  std::unique_ptr<TolvarServerApi> server;
  std::unique_ptr<ServerThread> serverThread;
  std::chrono::milliseconds replyTimeLimit{std::chrono::seconds(180)};
  // The test table has no login: no limit unless a test sets one.
  std::chrono::milliseconds loginTimeLimit{TcpSocket::noTimeLimit};

  std::mutex endsMutex;
  std::condition_variable endsChanged;
  int ends = 0;
  std::atomic<int> reservedRuns{0};
};

}  // namespace servetest
