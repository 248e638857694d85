#pragma once
// The replies of the list command (command::list): ready-to-show texts, one
// row after another, ended by the end marker (one empty text; every row
// starts with a non-empty oid text). A paged list ("Building", "Property",
// "PropertyE", "History", "Rent", "EmpMsg") starts with its 4-byte total; the
// whole lists (lookups, "Employee", "PropertyHistory", "PropertyRent") have
// none. The rows read here own their texts.
//
//   ListPage<PropertyListRow> page = readPropertyListReply(con);
//   for (const PropertyListRow& row : page.rows) ...
//
// A reply that ends before its end marker raises dbException (code 0).
#include <cstdint>
#include <string>
#include <vector>

#include "shared/protocol/connection.h"

// A lookup list's or the employee list's row.
struct LookupListRow {
  std::string oid{}, id{}, name{};
  bool operator==(const LookupListRow&) const = default;
};

struct BuildingListRow {
  std::string oid{}, district{}, id{}, name{}, address{}, developer{}, year{}, remark{};
  bool operator==(const BuildingListRow&) const = default;
};

// "Property" and "PropertyE": area is the gross or net area the request
// asked for ("PropertyE": always gross), unitPrice the price by it.
struct PropertyListRow {
  std::string oid{}, category{}, key{}, district{}, building{}, type{}, detail{}, floor{}, unit{}, area{}, price{},
      unitPrice{}, rent{}, garden{}, pool{}, park{};
  bool operator==(const PropertyListRow&) const = default;
};

// "History" and "Rent": the deal's date and price with its property's place
// and sizes; unitPrice is by the gross area ("NA" without one).
struct DealListRow {
  std::string oid{};
  int32_t transDate = -1;  // the date's stamp
  std::string type{}, district{}, building{}, floor{}, unit{}, area{}, realArea{}, price{}, unitPrice{}, garden{},
      pool{};
  bool operator==(const DealListRow&) const = default;
};

// "PropertyHistory" and "PropertyRent": the deals of one property.
struct PropertyDealRow {
  std::string oid{};
  int32_t transDate = -1;
  std::string sell{}, buy{}, price{}, agent{};
  bool operator==(const PropertyDealRow&) const = default;
};

// "EmpMsg": to is "所有" for a message to everybody; text is the message's
// first line, its line feed included.
struct MessageListRow {
  std::string oid{};
  int32_t transDate = -1;
  std::string from{}, to{}, text{};
  bool operator==(const MessageListRow&) const = default;
};

// The employees online, after the messages of "EmpMsg".
struct OnlineEmployeeRow {
  std::string oid{}, name{};
  bool operator==(const OnlineEmployeeRow&) const = default;
};

template <class Row>
struct ListPage {
  int32_t total = 0;  // rows selected, of which rows holds one page
  std::vector<Row> rows{};
};

struct MessageListReply {
  int32_t total = 0;
  std::vector<MessageListRow> rows{};
  std::vector<OnlineEmployeeRow> online{};
};

// Writing, row by row, as the server does.
void writeListTotal(WWWconnection& con, int32_t total);
void writeListEnd(WWWconnection& con);
void writeListRow(WWWconnection& con, const LookupListRow& row);
void writeListRow(WWWconnection& con, const BuildingListRow& row);
void writeListRow(WWWconnection& con, const PropertyListRow& row);
void writeListRow(WWWconnection& con, const DealListRow& row);
void writeListRow(WWWconnection& con, const PropertyDealRow& row);
void writeListRow(WWWconnection& con, const MessageListRow& row);
void writeListRow(WWWconnection& con, const OnlineEmployeeRow& row);

// Reading whole replies, as a client does.
std::vector<LookupListRow> readWholeListReply(WWWconnection& con);  // lookups and "Employee"
ListPage<BuildingListRow> readBuildingListReply(WWWconnection& con);
ListPage<PropertyListRow> readPropertyListReply(WWWconnection& con);         // "Property" and "PropertyE"
ListPage<DealListRow> readDealListReply(WWWconnection& con);                 // "History" and "Rent"
std::vector<PropertyDealRow> readPropertyDealsReply(WWWconnection& con);     // "PropertyHistory", "PropertyRent"
MessageListReply readMessageListReply(WWWconnection& con);
