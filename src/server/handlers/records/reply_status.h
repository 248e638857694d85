#pragma once
// The status that opens every reply of the get, insert, update and delete
// commands (an insert that succeeds replies the new oid instead).
#include <cstdint>

namespace reply {

constexpr int32_t done = -1;      // done; a get's record follows
constexpr int32_t refused = -2;   // not found, refused by a table rule, or not the sender
constexpr int32_t conflict = -3;  // the version sent is not the stored one
constexpr int32_t missing = -4;   // update only: no row to change

}  // namespace reply
