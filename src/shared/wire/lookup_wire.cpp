/*
 * Writes and reads the five lookup records through one template: the id and name texts, the 4-byte
 * oid, then the version byte. Reading fills a copy and assigns it only after every field has
 * arrived, so a short message leaves the record unchanged.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

template <class L> void writeLookup(const LookupRecord<L>& record, WWWconnection& con) {
  writeText(record.id, con);
  writeText(record.name, con);
  con.writeInt32(record.oid);
  con.writeUInt8(record.version);
}

template <class L> void readLookup(LookupRecord<L>& record, WWWconnection& con) {
  LookupRecord<L> r = record;
  r.id = readText(con);
  r.name = readText(con);
  r.oid = con.readInt32();
  r.version = con.readUInt8();
  record = std::move(r);
}

// The template bodies are visible only here, so these explicit instantiations are what callers
// link against; a lookup kind not listed fails at link time.
template void writeLookup(const LookupRecord<Category>&, WWWconnection&);
template void writeLookup(const LookupRecord<Type>&, WWWconnection&);
template void writeLookup(const LookupRecord<Direction>&, WWWconnection&);
template void writeLookup(const LookupRecord<Detail>&, WWWconnection&);
template void writeLookup(const LookupRecord<District>&, WWWconnection&);
template void readLookup(LookupRecord<Category>&, WWWconnection&);
template void readLookup(LookupRecord<Type>&, WWWconnection&);
template void readLookup(LookupRecord<Direction>&, WWWconnection&);
template void readLookup(LookupRecord<Detail>&, WWWconnection&);
template void readLookup(LookupRecord<District>&, WWWconnection&);
