// A message between employees. The sender is the employee logged in on the
// connection, whatever the request names: a client must not send in someone
// else's name. The server's clock dates the message.
#include <optional>

#include "db/cursor.h"
#include "db/datetime.h"
#include "db/exception.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/session_rights.h"
#include "shared/protocol/protocol.h"
#include "shared/rules/rules.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"

void insertEmpMsgRow(EmpMsg& record, WWWconnection& con) {
  readEmpMsg(record, con);
  const std::optional<oid_t> sender = sessionEmployee(con);
  if (!sender) throw dbException(dbException::NoCurrentRecord, "insert EmpMsg: no employee logged in");
  dbDatabase& db = requireWriteTransaction("insert EmpMsg");
  dbCursor<Employee> from(dbCursorForUpdate);
  if (from.at(dbReference<Employee>(*sender)) == nullptr)
    throw dbException(dbException::NoCurrentRecord, "insert EmpMsg: the sender is not an employee");
  record.from = from.currentId();
  if (!insertRule(record)) {  // messages pass their rule; kept for the pattern
    con.writeInt32(reply::refused);
    return;
  }
  record.transDate = dbDateTime::current();
  con.writeInt32(insertWithOwnOid(db, record).getOid());
  // Read the clock again: the sender's own message never counts as new for it.
  from->messageDate = dbDateTime::current();
  from.update();
}
