/*
 * Writes a building's fields and reads them back in the same order. The order is five texts, the
 * district reference, year as 16 bits, oid as 32 bits, version as 8 bits. Reading fills a copy of
 * the record and assigns it at the end.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

void writeBuilding(const Building& record, WWWconnection& con) {
  writeText(record.id, con);
  writeText(record.name, con);
  writeText(record.address, con);
  writeText(record.developer, con);
  writeText(record.remark, con);
  writeReference(record.district, con);
  con.writeInt16(record.year);
  con.writeInt32(record.oid);
  con.writeUInt8(record.version);
}

void readBuilding(Building& record, WWWconnection& con) {
  // Fields that are not on the wire keep the values the record already had.
  Building r = record;
  r.id = readText(con);
  r.name = readText(con);
  r.address = readText(con);
  r.developer = readText(con);
  r.remark = readText(con);
  readReference(r.district, con);
  r.year = con.readInt16();
  r.oid = con.readInt32();
  r.version = con.readUInt8();
  record = std::move(r);
}
