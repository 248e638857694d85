#include "server/handlers/records/insert_handler.h"

#include <array>
#include <string_view>

#include "db/database.h"
#include "server/api/named_branches.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/write_rights.h"
#include "server/handlers/session/session_employee.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"

namespace {

using InsertBranch = void (*)(WWWconnection& con);

// A main table's branch gets a fresh record: references null, dates unset,
// arrays empty before the read.
template <class T, void (*branch)(T&, WWWconnection&)>
void insertFresh(WWWconnection& con) {
  T record{};
  branch(record, con);
}

template <void (*branch)(WWWconnection&, bool), bool turnProperty>
void insertDeal(WWWconnection& con) {
  branch(con, turnProperty);
}

constexpr std::array<NamedBranch<InsertBranch>, 16> insertBranches{{
    {"Building", insertFresh<Building, insertBuildingRow>},
    {"Category", insertFresh<Category, insertCategoryRow>},
    {"Detail", insertFresh<Detail, insertDetailRow>},
    {"Direction", insertFresh<Direction, insertDirectionRow>},
    {"District", insertFresh<District, insertDistrictRow>},
    {"Type", insertFresh<Type, insertTypeRow>},
    {"Employee", insertFresh<Employee, insertEmployeeRow>},
    {"EmpMsg", insertFresh<EmpMsg, insertEmpMsgRow>},
    {"Property", insertFresh<Property, insertPropertyRow>},
    {"Contact", insertPropertyContact},
    {"Event", insertPropertyEvent},
    {"HistoryContact", insertHistoryContact},
    {"History", insertDeal<insertSaleDeal, true>},
    {"HistoryAdd", insertDeal<insertSaleDeal, false>},
    {"Rent", insertDeal<insertRentDeal, true>},
    {"RentAdd", insertDeal<insertRentDeal, false>},
}};

}  // namespace

bool handleInsert(WWWconnection& con) {
  if (!con.readMessage()) return true;  // the serve loop sees the failed input
  const std::string_view table = readTableName(con);
  // Before the first read: a rule's "no other row has this name" and a
  // generated id must still hold when the row is written.
  dbDatabase::attachedDatabase().beginTransaction(dbExclusiveLock);
  // An employee deleted or barred from logging in ends the session here.
  if (sessionRevoked(con)) return false;
  const InsertBranch* branch = findBranch<InsertBranch>(insertBranches, table);
  if (branch == nullptr) return true;  // an unknown table name gets no reply
  if (!sessionMayWrite(con, command::insert, table)) {
    con.writeInt32(reply::noRight);
    return true;
  }
  (*branch)(con);
  return true;
}
