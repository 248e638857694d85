#pragma once
// The insert and update pattern of the tables whose rows are picked by name
// (the lookup tables and Building): a name belongs to one row of its table,
// and a new row without a display code gets a generated one.
#include "db/reference.h"
#include "shared/rules/generated_id.h"
#include "shared/rules/row_queries.h"

template <class T>
bool checkInsertNamedRow(T& record) {
  if (textUsedByOtherRow<T>("name", record.name)) return false;
  // An id the client sent is kept as sent, even when another row has it.
  if (record.id.empty()) record.id = generatedId<T>();
  return true;
}

// `row` is the stored row being changed: the record may have come over the
// wire with any `oid` in it, so only the row's own identity is trusted.
template <class T>
bool checkUpdateNamedRow(const T& record, dbReference<T> row) {
  return !textUsedByOtherRow<T>("name", record.name, row);
}
