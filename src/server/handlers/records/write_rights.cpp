#include "server/handlers/records/write_rights.h"

#include <array>

#include "server/handlers/session/session_employee.h"
#include "shared/protocol/protocol.h"
#include "shared/records/permissions.h"

namespace {

struct WriteRule {
  int32_t command;
  std::string_view table;
  int32_t anyOf;
};

// Every logged-in employee: the session has already been checked for it.
constexpr int32_t anyEmployee = permLogin;
// The settings hub keeps the lookup lists and the buildings.
constexpr int32_t settings = permAdvancedSettings;

constexpr auto writeRules = std::to_array<WriteRule>({
    // Lookup lists and buildings: the settings hub's windows.
    {command::insert, "Category", settings},
    {command::update, "Category", settings},
    {command::remove, "Category", settings},
    {command::insert, "Type", settings},
    {command::update, "Type", settings},
    {command::remove, "Type", settings},
    {command::insert, "Direction", settings},
    {command::update, "Direction", settings},
    {command::remove, "Direction", settings},
    {command::insert, "Detail", settings},
    {command::update, "Detail", settings},
    {command::remove, "Detail", settings},
    {command::insert, "District", settings},
    {command::update, "District", settings},
    {command::remove, "District", settings},
    {command::insert, "Building", settings},
    {command::update, "Building", settings},
    {command::remove, "Building", settings},
    // Employees: the employee list; everyone changes their own record (its
    // password), only the list changes another's (update_handler).
    {command::insert, "Employee", permManageEmployees},
    {command::update, "Employee", anyEmployee},
    {command::remove, "Employee", permManageEmployees},
    // Messages: everyone sends; only the sender changes or removes one.
    {command::insert, "EmpMsg", anyEmployee},
    {command::update, "EmpMsg", anyEmployee},
    {command::remove, "EmpMsg", anyEmployee},
    // Properties: the main window adds and deletes; its change opens the
    // editor to everyone, which guards fields by bits 2, 11 and 14.
    {command::insert, "Property", permAddProperty},
    {command::update, "Property", anyEmployee},
    {command::remove, "Property", permDeleteProperty},
    // The editor's contacts and events (another employee's event: bit 8).
    {command::insert, "Contact", anyEmployee},
    {command::update, "Contact", anyEmployee},
    {command::remove, "Contact", anyEmployee},
    {command::insert, "Event", anyEmployee},
    {command::update, "Event", anyEmployee},
    {command::remove, "Event", anyEmployee},
    // The editor's deal buttons and deal tabs: new deals, conversions and
    // deletes are open to everyone who may open the editor.
    {command::insert, "History", anyEmployee},
    {command::insert, "HistoryAdd", anyEmployee},
    {command::insert, "Rent", anyEmployee},
    {command::insert, "RentAdd", anyEmployee},
    {command::remove, "History", anyEmployee},
    {command::remove, "Rent", anyEmployee},
    // The deal windows save with the change bit or the owner bit (each
    // guarding its own fields).
    {command::update, "History", permChangeSales | permChangeSaleOwner},
    {command::update, "Rent", permChangeRents | permChangeRentOwner},
    // A sale deal's contacts: the deal window's contact buttons.
    {command::insert, "HistoryContact", permChangeSales},
    {command::update, "HistoryContact", permChangeSales},
    {command::remove, "HistoryContact", permChangeSales},
});

}  // namespace

std::optional<int32_t> writeRights(int32_t command, std::string_view table) {
  for (const WriteRule& rule : writeRules)
    if (rule.command == command && rule.table == table) return rule.anyOf;
  return std::nullopt;
}

bool sessionMayWrite(const WWWconnection& con, int32_t command, std::string_view table) {
  const std::optional<int32_t> rights = writeRights(command, table);
  if (!rights) return true;
  const std::optional<int32_t> mask = sessionPermissions(con);
  return mask && (*mask & *rights) != 0;
}
