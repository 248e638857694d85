#pragma once
// The outcome of one request of the client: the status that opens the reply
// (-1 done, -2 refused, -3 changed by someone else, -4 missing, or an insert's
// new oid), or a lost exchange. A lost exchange reads as the refusal -2, so a
// window that checks only for success shows its refusal; nothing reads it as
// a real status.
#include <cstdint>

struct RequestStatus {
  static constexpr int32_t done = -1;
  static constexpr int32_t refused = -2;
  static constexpr int32_t conflict = -3;
  static constexpr int32_t missing = -4;

  int32_t code = refused;
  bool lost = false;

  static RequestStatus lostExchange() { return RequestStatus{refused, true}; }
  bool isDone() const { return !lost && code == done; }
  bool is(int32_t expected) const { return !lost && code == expected; }
  // An insert's reply: the new row's oid.
  bool isNewOid() const { return !lost && code > 0; }
};
