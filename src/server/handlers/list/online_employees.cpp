#include "server/handlers/list/online_employees.h"

// Until the login list is kept by the session handlers, nobody is listed.
std::vector<OnlineEmployee> onlineEmployees() { return {}; }
