// The main tables: read the record, ask its insert rule, insert it with its
// own oid and reply that oid (or -2 when the rule refuses).
#include "server/handlers/records/insert_branches.h"
#include "shared/protocol/protocol.h"
#include "shared/records/permissions.h"
#include "shared/rules/rules.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"

namespace {

// Reads the record and asks its rule; on a refusal replies -2.
template <class T>
bool readAllowed(T& record, void (*reader)(T&, WWWconnection&), WWWconnection& con) {
  reader(record, con);
  if (insertRule(record)) return true;
  con.writeInt32(reply::refused);
  return false;
}

template <class T>
void insertPlainRow(T& record, void (*reader)(T&, WWWconnection&), WWWconnection& con) {
  if (!readAllowed(record, reader, con)) return;
  dbDatabase& db = requireWriteTransaction("insert");
  con.writeInt32(insertWithOwnOid(db, record).getOid());
}

}  // namespace

void insertBuildingRow(Building& record, WWWconnection& con) { insertPlainRow(record, readBuilding, con); }
void insertCategoryRow(Category& record, WWWconnection& con) { insertPlainRow(record, readCategory, con); }
void insertDetailRow(Detail& record, WWWconnection& con) { insertPlainRow(record, readDetail, con); }
void insertDirectionRow(Direction& record, WWWconnection& con) { insertPlainRow(record, readDirection, con); }
void insertDistrictRow(District& record, WWWconnection& con) { insertPlainRow(record, readDistrict, con); }
void insertTypeRow(Type& record, WWWconnection& con) { insertPlainRow(record, readType, con); }

// A new employee counts as new only the messages sent after its creation,
// and never holds the first administrator's bits.
void insertEmployeeRow(Employee& record, WWWconnection& con) {
  if (!readAllowed(record, readEmployee, con)) return;
  record.permission = withFirstAdministratorBitsOf(0, record.permission);
  dbDatabase& db = requireWriteTransaction("insert Employee");
  record.messageDate = dbDateTime::current();
  con.writeInt32(insertWithOwnOid(db, record).getOid());
}
