#pragma once
// The requests of the lookup windows, one set for all five tables: the
// table's record class is chosen here, so the windows handle one row type.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/session/client_session.h"
#include "shared/wire/list_rows.h"
#include "client/tables/lookup_tables.h"

// One row of a lookup table; texts in Big5.
struct LookupRow {
  std::string name;
  std::string id;
  int32_t oid = 0;
  uint8_t version = 0;
};

// Every row of the table in id order; nothing when the exchange failed.
inline std::optional<std::vector<LookupListRow>> listLookupRows(ClientSession& session, LookupTable table) {
  return session.listWhole(lookupTableTexts(table).tableName);
}

RequestStatus getLookupRow(ClientSession& session, LookupTable table, int32_t oid, LookupRow& row);
RequestStatus insertLookupRow(ClientSession& session, LookupTable table, const LookupRow& row);
RequestStatus updateLookupRow(ClientSession& session, LookupTable table, int32_t oid, const LookupRow& row);
RequestStatus removeLookupRow(ClientSession& session, LookupTable table, int32_t oid);
