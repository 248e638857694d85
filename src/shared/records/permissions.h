#pragma once
// The permission mask of an employee: bit k allows item k of the employee
// editor's check list. The server checks the login bit; the client windows
// check the others.
#include <array>
#include <cstdint>
#include <string>

enum Permission : int32_t {
  permLogin = 1 << 0,
  permAddProperty = 1 << 1,
  permChangeProperty = 1 << 2,
  permDeleteProperty = 1 << 3,
  permPrintProperty = 1 << 4,
  permDeals = 1 << 5,
  permAdvancedSettings = 1 << 6,
  permManageEmployees = 1 << 7,
  permChangeEvents = 1 << 8,
  permChangeSales = 1 << 9,
  permChangeRents = 1 << 10,
  permChangeOwner = 1 << 11,
  permChangeSaleOwner = 1 << 12,
  permChangeRentOwner = 1 << 13,
  permManageMandates = 1 << 14,
};

struct PermissionItem {
  Permission bit;
  const char* text;  // the check-list item, UTF-8
};

// The check list in bit order: entry k is bit k.
inline constexpr std::array<PermissionItem, 15> permissionItems{{
    {permLogin, "登入系統"},
    {permAddProperty, "加入樓盤"},
    {permChangeProperty, "更改樓盤"},
    {permDeleteProperty, "刪除樓盤"},
    {permPrintProperty, "列印樓盤"},
    {permDeals, "成交記錄"},
    {permAdvancedSettings, "進階設定"},
    {permManageEmployees, "員工管理"},
    {permChangeEvents, "更改事項"},
    {permChangeSales, "更改成交"},
    {permChangeRents, "更改出租"},
    {permChangeOwner, "更改業權"},
    {permChangeSaleOwner, "更改成交業權"},
    {permChangeRentOwner, "更改出租業權"},
    {permManageMandates, "委託書管理"},
}};

// The bits the employee editor writes (one per check-list item).
inline constexpr int32_t editablePermissions = (1 << permissionItems.size()) - 1;
// The mask of the first administrator: every item plus the two bits beyond them.
inline constexpr int32_t firstAdministratorPermissions = 0x1ffff;
// The two bits beyond the check list (15 and 16): only the administrator
// created with a new database holds them, and no request gives or takes them.
inline constexpr int32_t firstAdministratorBits = firstAdministratorPermissions & ~editablePermissions;

// The check-list item of entry k in Big5.
std::string permissionItemBig5(std::size_t k);

constexpr bool hasPermission(int32_t mask, Permission bit) { return (mask & bit) != 0; }
constexpr bool isFirstAdministrator(int32_t mask) {
  return (mask & firstAdministratorBits) == firstAdministratorBits;
}
// The mask as sent, with the first administrator's bits as they were. A
// first administrator also keeps the login right: without it nobody could log
// in with every right again, nor give it back.
constexpr int32_t withFirstAdministratorBitsOf(int32_t stored, int32_t sent) {
  const int32_t kept = (sent & ~firstAdministratorBits) | (stored & firstAdministratorBits);
  return isFirstAdministrator(kept) ? kept | permLogin : kept;
}
