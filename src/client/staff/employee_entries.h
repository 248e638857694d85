#pragma once
// What the employee editor checks before it lets a record go to the server:
// the required texts, the drive serial as a number, and that nobody locks
// themselves out of the system or of managing employees by accident.
#include <cstdint>
#include <optional>
#include <string_view>

// The drive serial typed into the editor: a whole decimal number within 32
// bits, blanks around it allowed; nothing for any other text.
std::optional<int32_t> parseDriveSerial(std::string_view text);

enum class EmployeeEntryFault {
  none,
  blankId,
  blankName,
  badDriveSerial,
  ownLoginRemoved,     // one's own row without 登入系統
  ownManagingRemoved,  // one's own row without 員工管理
};

struct EmployeeEntries {
  std::string_view id;           // UTF-8 as typed
  std::string_view name;         // UTF-8 as typed
  std::string_view driveSerial;  // the hdsn text as typed
  int32_t permission = 0;        // the mask of the ticked items
  bool ownRow = false;           // the row of the employee logged in here
};

// The first fault in the order the dialog's controls are checked.
EmployeeEntryFault checkEmployeeEntries(const EmployeeEntries& entries);

// The refusal the dialog shows for a fault (UTF-8); empty for none.
const char* employeeEntryFaultText(EmployeeEntryFault fault);
