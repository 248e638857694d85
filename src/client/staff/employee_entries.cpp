/*
 * Checks the employee editor's entries as plain UTF-8 text, with no window involved:
 * checkEmployeeEntries returns the first fault in the order of the controls, and
 * employeeEntryFaultText turns that fault into the refusal the dialog shows. parseDriveSerial
 * serves both the check and the filling of the record.
 */
#include "client/staff/employee_entries.h"

#include <charconv>
#include <limits>

#include "shared/format/blank_trim.h"
#include "shared/records/permissions.h"

std::optional<int32_t> parseDriveSerial(std::string_view text) {
  text = trimBlanks(text, Blanks::spacesAndTabs);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // A second sign after '+' would otherwise reach from_chars, which reads "-5" as negative, so
    // "+-5" would pass.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // Read into 64 bits so that values just outside 32 bits fail the range check below instead of
  // failing as overflow; "2147483648" is refused there.
  int64_t value = 0;
  // from_chars takes a sign only as '-', and reads no blanks, hex or exponent.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

EmployeeEntryFault checkEmployeeEntries(const EmployeeEntries& entries) {
  if (trimBlanks(entries.id, Blanks::spacesAndTabs).empty()) return EmployeeEntryFault::blankId;
  if (trimBlanks(entries.name, Blanks::spacesAndTabs).empty()) return EmployeeEntryFault::blankName;
  if (!parseDriveSerial(entries.driveSerial)) return EmployeeEntryFault::badDriveSerial;
  if (entries.ownRow && !hasPermission(entries.permission, permLogin)) return EmployeeEntryFault::ownLoginRemoved;
  if (entries.ownRow && !hasPermission(entries.permission, permManageEmployees))
    return EmployeeEntryFault::ownManagingRemoved;
  return EmployeeEntryFault::none;
}

const char* employeeEntryFaultText(EmployeeEntryFault fault) {
  switch (fault) {
    case EmployeeEntryFault::none: return "";
    case EmployeeEntryFault::blankId: return "請輸入編號";
    case EmployeeEntryFault::blankName: return "請輸入名稱";
    case EmployeeEntryFault::badDriveSerial: return "硬碟編號必須是整數.";
    case EmployeeEntryFault::ownLoginRemoved: return "不能取消自己的 '登入系統' 權限.";
    case EmployeeEntryFault::ownManagingRemoved: return "不能取消自己的 '員工管理' 權限.";
  }
  // Reached only for a value outside the named faults.
  return "";
}
