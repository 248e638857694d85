#include "server/handlers/list/list_handler.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "db/cursor.h"
#include "server/handlers/list/building_rows.h"
#include "server/handlers/list/deal_rows.h"
#include "server/handlers/list/list_paging.h"
#include "server/handlers/list/list_queries.h"
#include "server/handlers/list/lookup_rows.h"
#include "server/handlers/list/message_list.h"
#include "server/handlers/list/property_rows.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"

namespace {

void listBuildings(WWWconnection& con) {
  const BuildingListRequest request = readBuildingListRequest(con);
  tolvarCursor<Building> cursor;
  ReferredRows referred;
  writePage(con, cursor, buildingListQuery(request), request.offset, [&](tolvarCursor<Building>& c) {
    writeBuildingRow(con, c.currentOid(), c.currentRecord(), referred);
  });
  writeListEnd(con);
}

void listProperties(WWWconnection& con) {
  const PropertyListRequest request = readPropertyListRequest(con);
  tolvarCursor<Property> cursor;
  ReferredRows referred;
  writePage(con, cursor, propertyListQuery(request), request.offset, [&](tolvarCursor<Property>& c) {
    writePropertyRow(con, c.currentOid(), c.currentRecord(), request.grossArea, referred);
  });
  writeListEnd(con);
}

void listChangedProperties(WWWconnection& con) {
  const ChangedPropertyListRequest request = readChangedPropertyListRequest(con);
  tolvarCursor<Property> cursor;
  ReferredRows referred;
  writePage(con, cursor, changedPropertyListQuery(request), request.offset, [&](tolvarCursor<Property>& c) {
    writeChangedPropertyRow(con, c.currentOid(), c.currentRecord(), referred);
  });
  writeListEnd(con);
}

template <class Deal>
void listDeals(WWWconnection& con) {
  const DealListRequest request = readDealListRequest(con);
  tolvarCursor<Deal> cursor;
  ReferredRows referred;
  writePage(con, cursor, dealListQuery(request), request.offset,
            [&](tolvarCursor<Deal>& c) { writeDealRow(con, c.currentOid(), c.currentRecord(), referred); });
  writeListEnd(con);
}

template <class Deal>
void listPropertyDeals(WWWconnection& con) {
  const oid_t property = readPropertyDealsRequest(con);
  dbCursor<Deal> cursor;
  if (cursor.select(propertyDealsQuery(property)) > 0) {
    do {
      writePropertyDealRow(con, cursor.currentOid(), cursor.currentRecord());
    } while (cursor.next());
  }
  writeListEnd(con);
}

template <class T>
void listWhole(WWWconnection& con) {
  writeWholeList<T>(con);
  writeListEnd(con);
}

using ListWriter = void (*)(WWWconnection&);

const std::map<std::string, ListWriter, std::less<>>& listWriters() {
  static const std::map<std::string, ListWriter, std::less<>> writers{
      {"Category", &listWhole<Category>},
      {"Type", &listWhole<Type>},
      {"Direction", &listWhole<Direction>},
      {"Detail", &listWhole<Detail>},
      {"District", &listWhole<District>},
      {"Employee", &listWhole<Employee>},
      {"Building", &listBuildings},
      {"Property", &listProperties},
      {"PropertyE", &listChangedProperties},
      {"PropertyHistory", &listPropertyDeals<History>},
      {"PropertyRent", &listPropertyDeals<Rent>},
      {"History", &listDeals<History>},
      {"Rent", &listDeals<Rent>},
      {"EmpMsg", &writeMessageList},
  };
  return writers;
}

}  // namespace

bool handleList(WWWconnection& con) {
  if (!con.readMessage()) return true;
  const std::string_view name = readListName(con);
  // The message list stores the employee's messageDate, so it writes; a
  // transaction that may write must say so before its first read.
  dbDatabase::attachedDatabase().beginTransaction(name == "EmpMsg" ? dbExclusiveLock : dbSharedLock);
  const auto found = listWriters().find(name);
  if (found == listWriters().end()) {
    writeListEnd(con);
    return true;
  }
  found->second(con);
  return true;
}
