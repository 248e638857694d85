/*
 * Sends an employee message as its text, date, from and to references and an 8-bit version. It
 * reads them back in that order into a copy that then replaces the record.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

void writeEmpMsg(const EmpMsg& record, WWWconnection& con) {
  writeText(record.message, con);
  writeDate(record.transDate, con);
  writeReference(record.from, con);
  writeReference(record.to, con);
  con.writeUInt8(record.version);
}

void readEmpMsg(EmpMsg& record, WWWconnection& con) {
  EmpMsg r = record;
  r.message = readText(con);
  r.transDate = readDate(con);
  readReference(r.from, con);
  readReference(r.to, con);
  r.version = con.readUInt8();
  record = std::move(r);
}
