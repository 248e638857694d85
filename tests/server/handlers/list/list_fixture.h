#pragma once
// A real server on a loopback port over a database file in a temporary
// folder, with the list, login and logout commands at their places in the
// command table, and a client that logs in as one employee. Rows are stored
// straight through the database layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/records.h"
#include "shared/wire/list_requests.h"
#include "support/temp_folder.h"
#include "support/test_client.h"

namespace listtest {

struct Row {
  std::vector<std::string> texts{};  // every value in wire order, dates as their decimal stamp
  const std::string& operator[](std::size_t i) const { return texts.at(i); }
};

struct Reply {
  int32_t total = -1;  // -1: the list has no total
  std::vector<Row> rows{};
  std::vector<Row> online{};  // "EmpMsg" only
  bool complete = false;    // read as its layout says, ended exactly at its end marker
  std::vector<std::string> column(std::size_t i) const;
};

// "History" or "Rent".
DealKind dealKind(std::string_view listName);

class ListServer : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends a list request through the shared writers and reads its reply
  // through the shared readers.
  Reply list(const BuildingListRequest& request);
  Reply list(const PropertyListRequest& request);
  Reply list(const ChangedPropertyListRequest& request);
  Reply list(DealKind kind, const DealListRequest& request);
  Reply propertyDeals(DealKind kind, oid_t property);
  Reply wholeList(std::string_view name);
  Reply listMessages(int32_t employee, int32_t from, int32_t to, const std::string& condition, int32_t offset);
  // Sends a list request of these bytes; the reply is left in the client.
  bool sendRaw(std::string_view body);
  // The raw reply body of the last request.
  std::string lastBody() const;
  // True when the session still answers (a lookup list round trip).
  bool connectionOpen();
  // Logs the client in as the stored employee, through the real login.
  void signIn(oid_t employee);

  // Storing rows; each returns the new row's oid, kept in its oid field.
  template <class T>
  oid_t store(T row) {
    db.beginTransaction(dbExclusiveLock);
    const oid_t oid = db.insert(row).getOid();
    if constexpr (requires { row.oid; }) {
      row.oid = oid;
      db.update(dbReference<T>(oid), row);
    }
    db.commit();
    return oid;
  }
  template <class T>
  T fetch(oid_t oid) {
    T row{};
    db.beginTransaction(dbSharedLock);
    db.get(dbReference<T>(oid), row);
    db.commit();
    return row;
  }
  template <class T>
  oid_t lookup(const std::string& name, const std::string& id = "1") {
    T row;
    row.name = name;
    row.id = id;
    return store(row);
  }
  oid_t employee(const std::string& name, const std::string& id);

  TempFolder tempFolder_{"kestrelon-list"};
  SessionRegistry logins;
  ServerLog log;
  HandlerContext handlers{logins, log};
  std::filesystem::path folder;
  dbDatabase db;
  std::unique_ptr<TolvarServerApi> server;
  std::unique_ptr<ServerThread> serverThread;
  std::unique_ptr<testserver::TestClient> client;
};

// A property with the given place and numbers; references as given.
Property makeProperty(oid_t building, float price, int16_t area, int16_t realArea);

}  // namespace listtest
