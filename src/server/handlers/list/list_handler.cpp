/*
 * Serves the list command. handleList reads the list name, begins a transaction, checks the
 * session, then finds the list's writer in listWriters by name; the writer reads its own
 * parameters and writes the rows. Paged lists build a query from their request and pass it to
 * writePage with the request's offset and the context's page size, each keeping one ReferredRows
 * for its name lookups. The per-property deal lists write every matching row, and the short tables
 * are written whole. Each writer ends with writeListEnd, and the serve loop commits and sends.
 */
#include "server/handlers/list/list_handler.h"

#include <array>
#include <string_view>

#include "db/cursor.h"
#include "server/api/named_branches.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/session_employee.h"
#include "server/handlers/list/building_rows.h"
#include "server/handlers/list/deal_rows.h"
#include "server/handlers/list/paged_reply.h"
#include "server/handlers/list/list_queries.h"
#include "server/handlers/list/lookup_rows.h"
#include "server/handlers/list/message_list.h"
#include "server/handlers/list/property_rows.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"

namespace {

void listBuildings(WWWconnection& con, const HandlerContext& context) {
  const BuildingListRequest request = readBuildingListRequest(con);
  tolvarCursor<Building> cursor;
  ReferredRows referred;
  // The lambda writes the cursor's current row; referred lives for the whole page, so its lookups
  // are shared by every row.
  writePage(con, cursor, buildingListQuery(request), request.offset, context.listPageSize(),
            [&](tolvarCursor<Building>& c) { writeBuildingRow(con, c.currentOid(), c.currentRecord(), referred); });
  writeListEnd(con);
}

void listProperties(WWWconnection& con, const HandlerContext& context) {
  const PropertyListRequest request = readPropertyListRequest(con);
  tolvarCursor<Property> cursor;
  ReferredRows referred;
  writePage(con, cursor, propertyListQuery(request), request.offset, context.listPageSize(),
            [&](tolvarCursor<Property>& c) {
              // The row shows the area kind the client asked for, gross or net.
              writePropertyRow(con, c.currentOid(), c.currentRecord(), request.grossArea, referred);
            });
  writeListEnd(con);
}

void listChangedProperties(WWWconnection& con, const HandlerContext& context) {
  const ChangedPropertyListRequest request = readChangedPropertyListRequest(con);
  tolvarCursor<Property> cursor;
  ReferredRows referred;
  writePage(con, cursor, changedPropertyListQuery(request), request.offset, context.listPageSize(),
            [&](tolvarCursor<Property>& c) {
              writeChangedPropertyRow(con, c.currentOid(), c.currentRecord(), referred);
            });
  writeListEnd(con);
}

template <class Deal>
void listDeals(WWWconnection& con, const HandlerContext& context) {
  const DealListRequest request = readDealListRequest(con);
  tolvarCursor<Deal> cursor;
  ReferredRows referred;
  writePage(con, cursor, dealListQuery(request), request.offset, context.listPageSize(),
            [&](tolvarCursor<Deal>& c) { writeDealRow(con, c.currentOid(), c.currentRecord(), referred); });
  writeListEnd(con);
}

template <class Deal>
void listPropertyDeals(WWWconnection& con, const HandlerContext&) {
  const oid_t property = readPropertyDealsRequest(con);
  // A plain dbCursor with no paging: every deal of the property is written, newest first as the
  // query orders them; when select finds none, only the end marker goes out.
  dbCursor<Deal> cursor;
  if (cursor.select(propertyDealsQuery(property)) > 0) {
    do {
      writePropertyDealRow(con, cursor.currentOid(), cursor.currentRecord());
    } while (cursor.next());
  }
  writeListEnd(con);
}

// No parameters and no paging: writeWholeList writes the table's rows, and the end marker follows.
template <class T>
void listWhole(WWWconnection& con, const HandlerContext&) {
  writeWholeList<T>(con);
  writeListEnd(con);
}

using ListWriter = void (*)(WWWconnection&, const HandlerContext&);

// Each entry pairs a list name with its writer; handleList picks an entry by exact name.
constexpr std::array<NamedBranch<ListWriter>, 14> listWriters{{
    {listName::category, listWhole<Category>},
    {listName::type, listWhole<Type>},
    {listName::direction, listWhole<Direction>},
    {listName::detail, listWhole<Detail>},
    {listName::district, listWhole<District>},
    {listName::employee, listWhole<Employee>},
    {listName::building, listBuildings},
    {listName::property, listProperties},
    {listName::changedProperty, listChangedProperties},
    {listName::propertySales, listPropertyDeals<History>},
    {listName::propertyRents, listPropertyDeals<Rent>},
    {listName::sales, listDeals<History>},
    {listName::rents, listDeals<Rent>},
    {listName::messages, writeMessageList},
}};

}  // namespace

bool handleList(WWWconnection& con, const HandlerContext& context) {
  if (!con.readMessage()) return true;
  const std::string_view name = readListName(con);
  // The message list stores the employee's messageDate, so it writes; a
  // transaction that may write must say so before its first read.
  dbDatabase::attachedDatabase().beginTransaction(name == listName::messages ? dbExclusiveLock : dbSharedLock);
  // An employee deleted or barred from logging in ends the session here.
  if (sessionRevoked(con)) return false;
  // A name missing from listWriters, such as a misspelled table, gets only the end marker, and the
  // connection stays open.
  const ListWriter* writer = findBranch<ListWriter>(listWriters, name);
  if (writer == nullptr) {
    writeListEnd(con);
    return true;
  }
  (*writer)(con, context);
  return true;
}
