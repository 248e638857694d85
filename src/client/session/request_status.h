#pragma once
// The outcome of one request of the client: the status that opens the reply
// (-1 done, -2 refused, -3 changed by someone else, -4 missing, -5 refused
// for a right the employee lacks, or an insert's new oid), or a lost
// exchange. A lost exchange reads as the refusal -2, so a window that checks
// only for success shows its refusal; nothing reads it as a real status.
#include <cstdint>

#include "shared/protocol/protocol.h"

struct RequestStatus {
  static constexpr int32_t done = reply::done;
  static constexpr int32_t refused = reply::refused;
  static constexpr int32_t conflict = reply::conflict;
  static constexpr int32_t missing = reply::missing;
  static constexpr int32_t noRight = reply::noRight;

  int32_t code = refused;
  bool lost = false;

  static RequestStatus lostExchange() { return RequestStatus{refused, true}; }
  bool isDone() const { return !lost && code == done; }
  bool is(int32_t expected) const { return !lost && code == expected; }
  // An insert's reply: the new row's oid.
  bool isNewOid() const { return !lost && code > 0; }
  // Carried out by the server: done, or an insert's new oid.
  bool accepted() const { return !lost && code >= done; }
};
