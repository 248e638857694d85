/*
 * Copies the registry's snapshot into plain oid-and-name pairs, one per login row, in snapshot
 * order.
 */
#include "server/handlers/list/online_employees.h"

#include "server/handlers/session/session_registry.h"

std::vector<OnlineEmployee> onlineEmployees(const SessionRegistry& logins) {
  std::vector<OnlineEmployee> online;
  for (const LoginRow& row : logins.snapshot()) online.push_back({row.employee, row.name});
  return online;
}
