#pragma once
// The parameters that follow the list name in a list request, per list, in
// the order they travel. Texts point into the connection's input and stay
// valid until the next message is read.
#include <cstdint>
#include <string_view>

#include "shared/protocol/connection.h"

// Both ends included; seconds as the database stores dates.
struct DateRange {
  int32_t from = 0;
  int32_t to = 0;
};

struct BuildingListRequest {
  std::string_view condition;
  int8_t sort = 0;
  int32_t offset = 0;
};

struct PropertyListRequest {
  std::string_view condition;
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
  std::string_view condition;
  int8_t sort = 0;
  int32_t offset = 0;
};

// The offset is read only once the employee is known.
struct MessageListRequest {
  int32_t employee = 0;  // negative: leave out the messages to everybody
  DateRange sent;
  std::string_view condition;
};

BuildingListRequest readBuildingListRequest(WWWconnection& con);
PropertyListRequest readPropertyListRequest(WWWconnection& con);
ChangedPropertyListRequest readChangedPropertyListRequest(WWWconnection& con);
DealListRequest readDealListRequest(WWWconnection& con);
MessageListRequest readMessageListRequest(WWWconnection& con);
