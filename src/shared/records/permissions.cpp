/*
 * Converts check-list item k to Big5; at() throws std::out_of_range past the list.
 */
#include "shared/records/permissions.h"

#include "platform/big5.h"

std::string permissionItemBig5(std::size_t k) { return big5(permissionItems.at(k).text); }
