#include "server/handlers/records/insert_handler.h"

#include <string_view>

#include "db/database.h"
#include "server/handlers/records/insert_branches.h"
#include "shared/protocol/connection.h"
#include "shared/wire/record_requests.h"

namespace {

template <class T>
void insertFresh(void (*branch)(T&, WWWconnection&), WWWconnection& con) {
  T record{};  // references null, dates unset, arrays empty before the read
  branch(record, con);
}

// Runs the branch of this table name; false when the name is not served.
bool runBranch(std::string_view table, WWWconnection& con) {
  if (table == "Building") insertFresh(insertBuildingRow, con);
  else if (table == "Category") insertFresh(insertCategoryRow, con);
  else if (table == "Detail") insertFresh(insertDetailRow, con);
  else if (table == "Direction") insertFresh(insertDirectionRow, con);
  else if (table == "District") insertFresh(insertDistrictRow, con);
  else if (table == "Type") insertFresh(insertTypeRow, con);
  else if (table == "Employee") insertFresh(insertEmployeeRow, con);
  else if (table == "EmpMsg") insertFresh(insertEmpMsgRow, con);
  else if (table == "Property") insertFresh(insertPropertyRow, con);
  else if (table == "Contact") insertPropertyContact(con);
  else if (table == "Event") insertPropertyEvent(con);
  else if (table == "HistoryContact") insertHistoryContact(con);
  else if (table == "History") insertSaleDeal(con, true);
  else if (table == "HistoryAdd") insertSaleDeal(con, false);
  else if (table == "Rent") insertRentDeal(con, true);
  else if (table == "RentAdd") insertRentDeal(con, false);
  else return false;
  return true;
}

}  // namespace

bool handleInsert(WWWconnection& con) {
  if (!con.readMessage()) return true;  // the serve loop sees the failed input
  const std::string_view table = readTableName(con);
  // Before the first read: a rule's "no other row has this name" and a
  // generated id must still hold when the row is written.
  dbDatabase::attachedDatabase().beginTransaction(dbExclusiveLock);
  runBranch(table, con);  // an unknown table name gets no reply
  return true;
}
