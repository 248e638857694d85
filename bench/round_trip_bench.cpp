// Round trips through the real serve loop over loopback, next to a bare echo
// server that moves the same bytes: one client, then eight at once.
//
//   round_trip_bench [round trips per client, default 20000]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/register_tables.h"
#include "support/temp_folder.h"
#include "support/test_client.h"

namespace {

using Clock = std::chrono::steady_clock;
// The no-op takes the keep-alive's place, the one in a transaction the list's.
constexpr int32_t noOpCommand = command::keepAlive;
// The no-op in a transaction is reached through the list command's slot in the table.
constexpr int32_t transactionCommand = command::list;
// A request is 8 + 32 = 40 bytes (command, length, body) and the echo reply 4 + 32 = 36 (length,
// body).
constexpr std::size_t bodySize = 32;

// The no-op command: reads its body and answers with it.
bool noOp(WWWconnection& con) {
  if (!con.readMessage()) return false;
  con.writeBytes(con.inputData(), con.messageLength());
  return true;
}

// The same with the read-only transaction a keep-alive opens.
bool noOpInTransaction(WWWconnection& con) {
  // The shared-lock transaction is begun before the echo, so its cost is part of every round trip
  // that uses this command.
  dbDatabase::attachedDatabase().beginTransaction(dbSharedLock);
  return noOp(con);
}

// A bare echo server: one thread per connection, reading the request's
// index, length and body in one read and writing length and body back.
class EchoServer {
 public:
  EchoServer() {
    listener_.listen("localhost:0", 16);
    acceptor_ = std::thread([this] {
      // The loop runs until accept yields nothing, which the destructor brings about with
      // cancelAccept; clients_ is touched only here and, after this thread is joined, in the
      // destructor.
      while (auto client = listener_.accept()) {
        clients_.emplace_back([socket = std::shared_ptr<TcpSocket>(std::move(client))] {
          char request[8 + bodySize];
          // The command word is skipped: bytes 4 to 39 go back, matching the 36-byte reply
          // echoClient waits for. The thread ends when a read or write fails, as when its client
          // closes.
          while (socket->readExact(request, sizeof request, TcpSocket::noTimeLimit)) {
            if (!socket->writeAll(request + 4, sizeof request - 4)) break;
          }
        });
      }
    });
  }
  // The order matters: cancel and join the acceptor so clients_ stops growing, then join the
  // connection threads, which end only once their clients have closed.
  ~EchoServer() {
    listener_.cancelAccept();
    acceptor_.join();
    for (auto& t : clients_) t.join();
  }
  int port() const { return listener_.localPort(); }

 private:
  TcpSocket listener_;
  std::thread acceptor_;
  std::vector<std::thread> clients_;
};

struct Result {
  double perSecond;
  double medianMicros;
};

// Runs `clients` threads, each making `rounds` round trips on its own connection.
Result measure(int clients, int rounds, const std::function<std::function<bool()>()>& makeClient) {
  // Each thread fills only its own vector, so no lock is needed.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::vector<std::function<bool()>> trips;
  // Connections are made before the clock starts, so connecting is not timed.
  for (int c = 0; c < clients; ++c) trips.push_back(makeClient());
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      auto& mine = latencies[static_cast<std::size_t>(c)];
      mine.reserve(static_cast<std::size_t>(rounds));
      for (int r = 0; r < rounds; ++r) {
        const auto before = Clock::now();
        if (!trips[static_cast<std::size_t>(c)]()) std::abort();
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  // Throughput is all trips over wall time; 8 clients × 20000 trips in 2 s gives 80000 per second.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  // For an even count this takes the upper of the two middle values.
  std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
  // Without closing them here, the echo server's threads would never end and its destructor would
  // block.
  trips.clear();  // closes the client connections
  return {static_cast<double>(all.size()) / seconds, all[all.size() / 2]};
}

std::function<bool()> serveLoopClient(int port, int32_t command) {
  auto client = std::make_shared<testserver::TestClient>(port);
  if (!client->connected()) std::abort();
  return [client, command] {
    static const std::string body(bodySize, 'b');
    // A reply counts only if its length equals the body sent.
    return client->request(command, body) && client->con.messageLength() == bodySize;
  };
}

std::function<bool()> echoClient(int port) {
  auto socket = std::make_shared<TcpSocket>();
  if (!socket->connect("localhost:" + std::to_string(port))) std::abort();
  return [socket] {
    // The body stays zero; only the command and length are written, in the host's byte order.
    char request[8 + bodySize] = {};
    const int32_t header[2] = {noOpCommand, static_cast<int32_t>(bodySize)};
    std::memcpy(request, header, sizeof header);
    char reply[4 + bodySize];
    return socket->writeAll(request, sizeof request) &&
           socket->readExact(reply, sizeof reply, TcpSocket::noTimeLimit);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  const TempFolder folder("kestrelon-bench");
  registerRecordTables();
  dbDatabase db;
  if (!db.open("Kestrelon", folder.file("Kestrelon.mem").c_str())) return 1;
  {
    CommandTable table;
    table[noOpCommand] = noOp;
    table[transactionCommand] = noOpInTransaction;
    // The end-of-connection command just returns true.
    table[endOfConnectionCommand] = [](WWWconnection&) { return true; };
    TolvarServerApi server(db, table);
    ServerThread serverThread(server, db, 8);
    if (!serverThread.start("localhost:0")) return 1;
    // Declared after the server thread, the echo server is destroyed first, before the server
    // objects and db.close().
    EchoServer echo;

    std::printf("%zu-byte body, %d round trips per client\n", bodySize, rounds);
    std::printf("%-40s %8s %14s %12s\n", "", "clients", "commands/s", "median us");
    auto report = [](const char* what, int clients, Result r) {
      std::printf("%-40s %8d %14.0f %12.1f\n", what, clients, r.perSecond, r.medianMicros);
    };
    for (int clients : {1, 8}) {
      report("bare loopback echo", clients, measure(clients, rounds, [&] { return echoClient(echo.port()); }));
      report("serve loop, no-op command", clients,
             measure(clients, rounds, [&] { return serveLoopClient(server.port(), noOpCommand); }));
      report("serve loop, no-op in read transaction", clients,
             measure(clients, rounds, [&] { return serveLoopClient(server.port(), transactionCommand); }));
    }
    // The server thread is stopped inside the block, before the server and table go out of scope
    // and before the database is closed.
    serverThread.stop();
  }
  db.close();
  return 0;
}
