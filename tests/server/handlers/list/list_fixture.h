#pragma once
// A real server on a loopback port over a database file in a temporary
// folder, with the list command at its place in the command table, and a
// client session signed in as one employee. Rows are stored straight
// through the database layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/records.h"

namespace listtest {

// One value of a reply row: a text, or a raw 4-byte date stamp.
enum class Value { Text, Date };
using Layout = std::vector<Value>;

struct Row {
  std::vector<std::string> texts;  // dates as their decimal stamp
  const std::string& operator[](std::size_t i) const { return texts.at(i); }
};

struct Reply {
  int32_t total = -1;  // -1: the list has no total
  std::vector<Row> rows;
  std::vector<Row> online;  // "EmpMsg" only
  bool complete = false;    // ended exactly at its end marker
  std::vector<std::string> column(std::size_t i) const;
};

// Request bodies, built as a client writes them.
class Request {
 public:
  explicit Request(const std::string& listName) { text(listName); }
  Request& text(const std::string& s);
  Request& int8(int8_t v);
  Request& int32(int32_t v);
  const std::string& body() const { return body_; }

 private:
  std::string body_;
};

// Layouts of the rows, as the clients read them.
extern const Layout lookupLayout;
extern const Layout buildingLayout;
extern const Layout propertyLayout;
extern const Layout dealLayout;
extern const Layout propertyDealLayout;
extern const Layout messageLayout;

class ListServer : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends a request and reads the reply with the given row layout.
  Reply list(const Request& request, const Layout& layout, bool paged = true);
  Reply listMessages(int32_t employee, int32_t from, int32_t to, const std::string& condition, int32_t offset);
  // The raw reply body of the last request.
  std::string lastBody() const;
  // True when the session still answers (a lookup list round trip).
  bool connectionOpen();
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

  std::filesystem::path folder;
  dbDatabase db;
  std::unique_ptr<TolvarServerApi> server;
  std::unique_ptr<ServerThread> serverThread;
  std::unique_ptr<WWWconnection> client;
};

// A property with the given place and numbers; references as given.
Property makeProperty(oid_t building, float price, int16_t area, int16_t realArea);

}  // namespace listtest
