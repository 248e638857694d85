/*
 * Sends and receives a Property record in one fixed order: the five references, the creation date,
 * the creating and updating employees, the last update, the floor and unit texts, the two 16-bit
 * areas, four floats, the remaining texts and the version byte. readProperty must mirror
 * writeProperty step for step, because a field moved in only one of them shifts every later field.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

// oid, the two averages and the contacts and events arrays do not travel:
// the server keeps them, and requests send what they need beside the record.
void writeProperty(const Property& record, WWWconnection& con) {
  writeReference(record.category, con);
  writeReference(record.type, con);
  writeReference(record.direction, con);
  writeReference(record.detail, con);
  writeReference(record.building, con);
  writeDate(record.createDate, con);
  writeReference(record.createEmployee, con);
  writeReference(record.updateEmployee, con);
  writeDate(record.lastUpdate, con);
  writeText(record.floor, con);
  writeText(record.unit, con);
  con.writeInt16(record.area);
  con.writeInt16(record.realArea);
  // The four floats go in the order price, rent, garden, pool; since all share one width,
  // reordering them would silently swap values rather than fail.
  con.writeFloat(record.price);
  con.writeFloat(record.rent);
  con.writeFloat(record.garden);
  con.writeFloat(record.pool);
  writeText(record.park, con);
  writeText(record.ss, con);
  writeText(record.hint, con);
  writeText(record.key, con);
  writeText(record.tax_id, con);
  // checkDate travels as text, not through writeDate.
  writeText(record.checkDate, con);
  writeText(record.check_id, con);
  writeText(record.liability, con);
  writeText(record.remark, con);
  writeText(record.ownerName, con);
  writeText(record.ownerAddress, con);
  writeText(record.ownerCompany, con);
  writeText(record.contact, con);
  writeText(record.book, con);
  con.writeUInt8(record.version);
}

void readProperty(Property& record, WWWconnection& con) {
  // Works on a copy and assigns it at the end, so a read that fails midway leaves the caller's
  // record as it was.
  Property r = record;
  readReference(r.category, con);
  readReference(r.type, con);
  readReference(r.direction, con);
  readReference(r.detail, con);
  readReference(r.building, con);
  r.createDate = readDate(con);
  readReference(r.createEmployee, con);
  readReference(r.updateEmployee, con);
  r.lastUpdate = readDate(con);
  r.floor = readText(con);
  r.unit = readText(con);
  r.area = con.readInt16();
  r.realArea = con.readInt16();
  r.price = con.readFloat();
  r.rent = con.readFloat();
  r.garden = con.readFloat();
  r.pool = con.readFloat();
  r.park = readText(con);
  r.ss = readText(con);
  r.hint = readText(con);
  r.key = readText(con);
  r.tax_id = readText(con);
  r.checkDate = readText(con);
  r.check_id = readText(con);
  r.liability = readText(con);
  r.remark = readText(con);
  r.ownerName = readText(con);
  r.ownerAddress = readText(con);
  r.ownerCompany = readText(con);
  r.contact = readText(con);
  r.book = readText(con);
  r.version = con.readUInt8();
  record = std::move(r);
}
