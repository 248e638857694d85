#include "server/handlers/list/online_employees.h"

#include "server/handlers/session/session_registry.h"

std::vector<OnlineEmployee> onlineEmployees() {
  std::vector<OnlineEmployee> online;
  for (const LoginRow& row : loginList().snapshot()) online.push_back({row.employee, row.name});
  return online;
}
