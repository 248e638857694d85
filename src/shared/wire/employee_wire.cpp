/*
 * Sends and receives an Employee record field by field: six texts, then the 4-byte permission and
 * hdsn, then the one-byte version. Fields are read by position alone, so both functions must keep
 * the same order.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

void writeEmployee(const Employee& record, WWWconnection& con) {
  writeText(record.id, con);
  writeText(record.name, con);
  writeText(record.password, con);
  writeText(record.remark, con);
  writeText(record.email, con);
  writeText(record.telephone, con);
  con.writeInt32(record.permission);
  con.writeInt32(record.hdsn);
  con.writeUInt8(record.version);
}

// Read into a copy so that a message ending early changes nothing.
void readEmployee(Employee& record, WWWconnection& con) {
  Employee r = record;
  r.id = readText(con);
  r.name = readText(con);
  r.password = readText(con);
  r.remark = readText(con);
  r.email = readText(con);
  r.telephone = readText(con);
  r.permission = con.readInt32();
  r.hdsn = con.readInt32();
  r.version = con.readUInt8();
  // Reached only after every read above has succeeded.
  record = std::move(r);
}
