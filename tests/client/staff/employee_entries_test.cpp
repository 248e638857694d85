/*
 * Table-driven checks of two entry checks used by the employee editor. parseDriveSerial turns the
 * drive serial text into a 32-bit value, or nothing on a refusal. checkEmployeeEntries reports the
 * first fault in a set of editor entries. Each fault is also paired with its message text, which
 * must be empty exactly when there is no fault.
 */
#include "client/staff/employee_entries.h"

#include <gtest/gtest.h>

#include <optional>

#include "shared/records/permissions.h"

namespace {

// One serial text and the value it must parse to, with nullopt marking a refusal.
struct SerialCase {
  const char* text;
  std::optional<int32_t> value;
};

// Surrounding blanks and a leading plus are accepted. Anything past the signed 32-bit range, such
// as 2147483648, is refused, as are hex, exponents, separators inside the digits and doubled
// signs.
TEST(DriveSerial, WholeNumbersWithin32BitsOnly) {
  const SerialCase cases[] = {
      {"0", 0},
      {"1234", 1234},
      {"  1234 ", 1234},
      {"+77", 77},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"4294967295", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12A", std::nullopt},
      {"0x1F", std::nullopt},
      {"1e3", std::nullopt},
      {"1 2", std::nullopt},
      {"1,234", std::nullopt},
      {"+-1", std::nullopt},
      {"-", std::nullopt},
  };
  for (const SerialCase& c : cases) EXPECT_EQ(parseDriveSerial(c.text), c.value) << '"' << c.text << '"';
}

// The entries run in the order id, name, serial text, permission mask, and whether the row is the
// logged-in employee's own.
struct EntryCase {
  const char* what;
  EmployeeEntries entries;
  EmployeeEntryFault fault;
};

// A blank id wins over a blank name when both are blank. Removing login or employee management is
// a fault only when the own-row flag is set.
TEST(EmployeeEntries, FirstFaultInControlOrder) {
  const int32_t all = editablePermissions;
  const EntryCase cases[] = {
      {"complete", {"AMY", "陳小美", "0", all, false}, EmployeeEntryFault::none},
      {"empty password is no fault", {"AMY", "陳小美", "0", 0, false}, EmployeeEntryFault::none},
      {"blank id", {"  ", "陳小美", "0", all, false}, EmployeeEntryFault::blankId},
      {"blank id before blank name", {"", " ", "x", all, false}, EmployeeEntryFault::blankId},
      {"blank name", {"AMY", "\t ", "0", all, false}, EmployeeEntryFault::blankName},
      {"bad serial", {"AMY", "陳小美", "12AB", all, false}, EmployeeEntryFault::badDriveSerial},
      {"another's row may lose every right", {"AMY", "陳小美", "0", 0, false}, EmployeeEntryFault::none},
      {"own row keeps login", {"ADMIN", "Adminstrator", "0", all & ~permLogin, true},
       EmployeeEntryFault::ownLoginRemoved},
      {"own row keeps managing", {"ADMIN", "Adminstrator", "0", all & ~permManageEmployees, true},
       EmployeeEntryFault::ownManagingRemoved},
      {"own row may lose other rights", {"ADMIN", "Adminstrator", "0", permLogin | permManageEmployees, true},
       EmployeeEntryFault::none},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(checkEmployeeEntries(c.entries), c.fault) << c.what;
    // The message is tested by its first character: NUL means an empty text.
    EXPECT_EQ(*employeeEntryFaultText(c.fault) == '\0', c.fault == EmployeeEntryFault::none) << c.what;
  }
}

}  // namespace
