/*
 * Builds the test server behind the ServeLoop fixture. SetUp opens a database file in a temporary
 * folder. startServer fills a command table with small handlers, wraps each one so that it opens a
 * session, and starts a server thread on a free loopback port. The Logout handler counts ended
 * sessions under endsMutex and wakes waitForSessionEnds, which tests use to wait for connections
 * to close. countRows counts a table's rows in its own shared transaction, so tests can check what
 * a command committed or rolled back.
 */
#include "serve_fixture.h"

#include <stdexcept>

#include "db/cursor.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"
#include "support/wait_until.h"

namespace servetest {

using namespace std::chrono_literals;

namespace {

// Reads the name from the body that readMessage has already loaded, then inserts under an
// exclusive transaction without committing. Whether the row is kept depends on how the transaction
// ends once the handler returns or throws.
void insertDistrict(WWWconnection& con) {
  District row;
  row.name = con.readString();
  dbDatabase::attachedDatabase().beginTransaction(dbExclusiveLock);
  dbDatabase::attachedDatabase().insert(row);
}

}  // namespace

// Any other command, including numbers outside the table, is reported as carrying no body.
bool hasBody(int32_t command) {
  switch (command) {
    case Echo: case InsertDistrict: case InsertThenThrow: case ReadPastEnd: case KeepAlive: return true;
    default: return false;
  }
}

void ServeLoop::SetUp() {
  folder = tempFolder_.path();
  registerRecordTables();
  // Tables are registered before open, so the opened database knows the records that the handlers
  // and countRows use.
  ASSERT_TRUE(db.open("Kestrelon", (folder / "Kestrelon.mem").c_str()));
}

void ServeLoop::TearDown() {
  // serverThread is null when a test never called startServer.
  if (serverThread) serverThread->stop();
  db.close();
}

void ServeLoop::startServer(int clients, std::chrono::milliseconds commandTimeLimit) {
  CommandTable table;
  table[Echo] = [](WWWconnection& con) {
    if (con.readMessage()) con.writeBytes(con.inputData(), con.messageLength());
    return true;
  };
  table[InsertDistrict] = [](WWWconnection& con) {
    con.readMessage();
    insertDistrict(con);
    con.writeInt32(0);
    return true;
  };
  table[InsertThenThrow] = [](WWWconnection& con) {
    con.readMessage();
    insertDistrict(con);
    throw dbException(dbException::DatabaseError, "test failure");
    return true;
  };
  // Captures this to count runs. The tests send command 3 and expect reservedRuns to stay 0.
  table[Reserved] = [this](WWWconnection& con) {
    ++reservedRuns;
    con.writeInt32(3);
    return true;
  };
  // Throws something that is not a dbException before any body is read, and the test expects its
  // log row to have an empty errBuf.
  table[ThrowAtOnce] = [](WWWconnection&) -> bool { throw std::runtime_error("not a database error"); };
  table[ReplyPeer] = [](WWWconnection& con) {
    con.writeString(con.getPeer());
    con.writeInt32(static_cast<int32_t>(con.inputCapacity()));
    con.writeInt32(static_cast<int32_t>(con.outputCapacity()));
    return true;
  };
  table[ReadPastEnd] = [](WWWconnection& con) {
    con.readMessage();
    con.readInt32();
    con.readInt32();
    return true;
  };
  table[ReplyThenEnd] = [](WWWconnection& con) {
    con.writeInt32(0);
    return false;
  };
  table[RawFlood] = [](WWWconnection& con) {
    // A zero-filled 8 KiB piece sent 8,192 times makes 64 MiB, far more than a socket buffers. A
    // peer that stops reading therefore leaves the sends blocked.
    static const char piece[8192] = {};
    for (int i = 0; i < 8192; ++i) con.sendBytes(piece, sizeof piece);
    return true;
  };
  table[KeepAlive] = [](WWWconnection& con) {
    con.readMessage();
    con.readString();
    return true;
  };
  table[Logout] = [this](WWWconnection& con) {
    // The wrapping loop below skips Logout, so this handler clears the session instead of opening
    // one. Each run raises ends under the lock and wakes every waiter.
    con.userData.reset();
    std::lock_guard lock(endsMutex);
    ++ends;
    endsChanged.notify_all();
    return true;
  };
  // Every served command opens a session, as a login would, so a client
  // keeps its slot from its first request on.
  for (int32_t command = 0; command < commandCount; ++command) {
    // Empty slots, such as 4, stay empty, so that command is still not in the table.
    auto& handler = table[static_cast<std::size_t>(command)];
    if (!handler || command == Logout) continue;
    // value_or keeps an existing session and sets 1 only on the first request. The original
    // handler is moved into the wrapper and called after that.
    handler = [inner = std::move(handler)](WWWconnection& con) {
      con.userData = con.userData.value_or(1);
      return inner(con);
    };
  }
  server = std::make_unique<TolvarServerApi>(db, std::move(table));
  server->requestHasBody = hasBody;
  // These limits are read from the fixture fields at this point, so a test must set replyTimeLimit
  // or loginTimeLimit before it calls startServer.
  server->replyTimeLimit = replyTimeLimit;
  server->loginTimeLimit = loginTimeLimit;
  serverThread = std::make_unique<ServerThread>(*server, db, clients);
  serverThread->commandTimeLimit = commandTimeLimit;
  // Port 0 lets the system pick a free port, which port() then reports.
  ASSERT_TRUE(serverThread->start("localhost:0"));
}

void ServeLoop::waitForSessionEnds(int n) {
  std::unique_lock lock(endsMutex);
  // wait_for checks ends >= n under the lock on each notification and gives up after
  // stateDeadline. The failure message shows how many sessions had ended by then.
  EXPECT_TRUE(endsChanged.wait_for(lock, stateDeadline, [&] { return ends >= n; }))
      << ends << " of " << n << " sessions ended";
}

int ServeLoop::sessionEnds() {
  std::lock_guard lock(endsMutex);
  return ends;
}

int ServeLoop::countRows(const dbTableDescriptor& table) {
  // A shared lock plus the commit below means the count sees only committed rows, and the lock is
  // released before the test goes on.
  db.beginTransaction(dbSharedLock);
  int rows;
  {
    // The scratch record stays alive in this inner scope until the cursor that points into it is
    // destroyed, before the commit.
    std::shared_ptr<void> record = table.makeRecord();
    dbAnyCursor cursor(table, dbCursorViewOnly, record.get(), &db);
    rows = cursor.select();
  }
  db.commit();
  return rows;
}

}  // namespace servetest
