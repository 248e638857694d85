#pragma once
// The requests of the list command (command::list): the list name, then the
// parameters of that list in the order they travel. A writer writes the
// whole body, name included; the server reads the name with readListName
// and then the parameters with the reader of that list.
//
//   writePropertyListRequest(con, {.condition = "price > 100", .sort = 5});
//   con.sendCommand(command::list);                  // then readPropertyListReply
#include <cstdint>
#include <string>
#include <string_view>

#include "db/reference.h"
#include "shared/protocol/connection.h"

// The names of the lists. The five lookup tables and "Employee" come whole
// with no parameters; the others take the requests below.
namespace listName {
inline constexpr std::string_view category = "Category";
inline constexpr std::string_view type = "Type";
inline constexpr std::string_view direction = "Direction";
inline constexpr std::string_view detail = "Detail";
inline constexpr std::string_view district = "District";
inline constexpr std::string_view employee = "Employee";
inline constexpr std::string_view building = "Building";
inline constexpr std::string_view property = "Property";
inline constexpr std::string_view changedProperty = "PropertyE";
inline constexpr std::string_view propertySales = "PropertyHistory";
inline constexpr std::string_view propertyRents = "PropertyRent";
inline constexpr std::string_view sales = "History";
inline constexpr std::string_view rents = "Rent";
inline constexpr std::string_view messages = "EmpMsg";
}  // namespace listName

// Sale deals ("History") or rent deals ("Rent"): their lists share layouts.
enum class DealKind { sale, rent };
std::string_view dealListName(DealKind kind);          // "History" / "Rent"
std::string_view propertyDealListName(DealKind kind);  // "PropertyHistory" / "PropertyRent"

// Both ends included; seconds as the database stores dates.
struct DateRange {
  int32_t from = 0;
  int32_t to = 0;
};

struct BuildingListRequest {
  std::string condition{};
  int8_t sort = 0;
  int32_t offset = 0;
};

struct PropertyListRequest {
  std::string condition{};
  bool grossArea = true;  // false: the net area
  int32_t sort = 0;
  int32_t offset = 0;
};

struct ChangedPropertyListRequest {
  int32_t employee = 0;  // 0: every employee
  DateRange changed;
  int32_t offset = 0;
};

struct DealListRequest {
  DateRange dealt;
  std::string condition{};
  int8_t sort = 0;
  int32_t offset = 0;
};

struct MessageListRequest {
  int32_t employee = 0;  // negative: leave out the messages to everybody
  DateRange sent;
  std::string condition{};
  int32_t offset = 0;
};

// The list name that opens every list request.
std::string_view readListName(WWWconnection& con);

// A lookup list ("Category", "Type", "Direction", "Detail", "District") or
// "Employee": the name alone.
void writeWholeListRequest(WWWconnection& con, std::string_view name);

void writeBuildingListRequest(WWWconnection& con, const BuildingListRequest& request);
BuildingListRequest readBuildingListRequest(WWWconnection& con);

void writePropertyListRequest(WWWconnection& con, const PropertyListRequest& request);
PropertyListRequest readPropertyListRequest(WWWconnection& con);

void writeChangedPropertyListRequest(WWWconnection& con, const ChangedPropertyListRequest& request);
ChangedPropertyListRequest readChangedPropertyListRequest(WWWconnection& con);

void writeDealListRequest(WWWconnection& con, DealKind kind, const DealListRequest& request);
DealListRequest readDealListRequest(WWWconnection& con);

// The deals of one property: its oid.
void writePropertyDealsRequest(WWWconnection& con, DealKind kind, oid_t property);
oid_t readPropertyDealsRequest(WWWconnection& con);

void writeMessageListRequest(WWWconnection& con, const MessageListRequest& request);
// Reads everything but the offset: the server reads it with
// readMessageListOffset only once the employee is known to it.
MessageListRequest readMessageListRequest(WWWconnection& con);
int32_t readMessageListOffset(WWWconnection& con);
