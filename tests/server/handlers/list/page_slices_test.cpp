// Every page of every sort is the matching slice of the whole ordered
// selection: the server counts and reads one page at a time (the second half
// from the selection's end), and must still give exactly the rows that
// selecting everything would put at those places. The rows share sort keys,
// hold null dates and zero amounts, and refer to rows that do not exist.
#include <sqlite3.h>

#include <functional>

#include "db/cursor.h"
#include "list_fixture.h"
#include "server/handlers/list/list_queries.h"
#include "shared/wire/list_requests.h"

namespace listtest {
namespace {

constexpr oid_t missing = 999999;  // names no row

class PageSlices : public ListServer {
 protected:
  void SetUp() override {
    ListServer::SetUp();
    const oid_t d1 = lookup<District>("D1"), d2 = lookup<District>("D2");
    const oid_t t1 = lookup<Type>("T1"), t2 = lookup<Type>("T1");  // equal names
    const oid_t c1 = lookup<Category>("C1");
    std::vector<oid_t> buildings;
    for (auto [name, district] : {std::pair{"SAME", d1}, std::pair{"SAME", missing}, std::pair{"A", d2},
                                  std::pair{"", oid_t{0}}}) {
      Building b;
      b.name = name;
      b.district = dbReference<District>(district);
      b.id = "1";
      b.year = 2000;
      buildings.push_back(store(b));
    }
    buildings.push_back(missing);
    buildings.push_back(0);
    const float amounts[] = {1, 1, 2.5f, 0, 100000.5f};
    const char* texts[] = {"1", "1", "", "2"};
    const oid_t types[] = {t1, t2, 0, missing};
    const oid_t categories[] = {c1, 0, missing};
    std::vector<oid_t> contacts;
    for (const char* name : {"N", "N", "M"}) {
      Contact c;
      c.name = name;
      contacts.push_back(store(c));
    }
    for (int i = 0; i < 23; ++i) {
      Property p = makeProperty(buildings[i % buildings.size()], amounts[i % 5], static_cast<int16_t>(i % 3 * 100),
                                static_cast<int16_t>(i % 4 * 50));
      p.floor = texts[i % 4];
      p.unit = texts[(i / 4) % 4];
      p.key = i % 3 ? "K" : "";
      p.rent = amounts[(i + 1) % 5];
      p.garden = amounts[(i + 2) % 5];
      p.pool = amounts[(i + 3) % 5];
      p.averagePrice = amounts[i % 2];
      p.averageReal = amounts[i % 3];
      p.lastUpdate = dbDateTime(i % 3 == 0 ? -1 : 100 * (i % 2));
      p.type = dbReference<Type>(types[i % 4]);
      p.category = dbReference<Category>(categories[i % 3]);
      for (int c = 0; c < i % 4; ++c) p.contacts.append(dbReference<Contact>(contacts[(i + c) % contacts.size()]));
      properties.push_back(store(p));
    }
    properties.push_back(missing);
    properties.push_back(0);
    for (int i = 0; i < 19; ++i) {
      const auto property = dbReference<Property>(properties[(i * 7) % properties.size()]);
      History h;
      h.property = property;
      h.transDate = dbDateTime(1000 * (i % 3));
      h.price = amounts[i % 5];
      store(h);
      Rent r;
      r.property = property;
      r.transDate = h.transDate;
      r.price = amounts[(i + 2) % 5];
      store(r);
    }
    me = employee("ME", "1");
    for (int i = 0; i < 11; ++i) {
      EmpMsg m;
      m.from = dbReference<Employee>(i % 2 ? me : missing);
      m.to = dbReference<Employee>(i % 3 ? me : 0);
      m.transDate = dbDateTime(500 * (i % 2));
      m.message = "M";
      store(m);
    }
    // The planner's figures for these rows, as a server opening the file
    // now would sample them: with them, a page near either end of a broad
    // selection is read off the order's index instead of sorting.
    db.beginTransaction(dbExclusiveLock);
    ASSERT_EQ(sqlite3_exec(db.connection(), "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    db.commit();
  }

  // The oids the query selects, all of them, in order.
  template <class T>
  std::vector<std::string> wholeSelection(const dbQuery& query) {
    std::vector<std::string> oids;
    db.beginTransaction(dbSharedLock);
    dbCursor<T> cursor(dbCursorViewOnly, &db);
    if (cursor.select(query) > 0) {
      do oids.push_back(std::to_string(cursor.currentOid()));
      while (cursor.next());
    }
    db.commit();
    return oids;
  }

  // Asks for every page of one list at every page size and compares each
  // with its slice of the whole selection.
  void expectSlices(const std::vector<std::string>& whole, const std::function<Reply(int32_t)>& page,
                    const std::string& label) {
    for (int32_t pageSize : {1, 3, 4, 32}) {
      handlers.setListPageSize(pageSize);
      const int32_t total = static_cast<int32_t>(whole.size());
      for (int32_t offset = 0; offset <= total; offset += pageSize) {
        const Reply reply = page(offset);
        ASSERT_TRUE(reply.complete) << label << " offset " << offset;
        ASSERT_EQ(reply.total, total) << label;
        const auto end = whole.begin() + std::min(total, offset + pageSize);
        EXPECT_EQ(reply.column(0), std::vector<std::string>(whole.begin() + offset, end))
            << label << " page size " << pageSize << " offset " << offset;
      }
    }
  }

  std::vector<oid_t> properties;
  oid_t me = 0;
};

TEST_F(PageSlices, EveryPropertyPageIsItsSliceForEverySortAndAreaKind) {
  for (const char* condition : {"", "price < 3", "building.name = 'SAME' or key = 'K'",
                                "exists i:(contacts[i].name = 'N')"})
    for (bool gross : {true, false})
      for (int32_t sort = -1; sort <= 14; ++sort) {
        PropertyListRequest request{.condition = condition, .grossArea = gross, .sort = sort};
        expectSlices(wholeSelection<Property>(propertyListQuery(request)), [&](int32_t offset) {
          request.offset = offset;
          return list(request);
        }, std::string("Property '") + condition + "' sort " + std::to_string(sort) + (gross ? " gross" : " net"));
      }
}

TEST_F(PageSlices, EveryDealPageIsItsSliceForEverySort) {
  for (DealKind kind : {DealKind::sale, DealKind::rent})
    for (const char* condition : {"", " and price > 0.5", " and property.building.name = 'SAME'"})
      for (int sort = -13; sort <= 13; ++sort) {
        DealListRequest request{.dealt = {0, 1500}, .condition = condition, .sort = static_cast<int8_t>(sort)};
        const dbQuery query = dealListQuery(request);
        const auto whole = kind == DealKind::sale ? wholeSelection<History>(query) : wholeSelection<Rent>(query);
        expectSlices(whole, [&](int32_t offset) {
          request.offset = offset;
          return list(kind, request);
        }, std::string(kind == DealKind::sale ? "History" : "Rent") + " '" + condition + "' sort " + std::to_string(sort));
      }
}

TEST_F(PageSlices, EveryBuildingChangedPropertyAndMessagePageIsItsSlice) {
  for (int sort = -8; sort <= 8; ++sort) {
    BuildingListRequest request{.condition = "", .sort = static_cast<int8_t>(sort)};
    expectSlices(wholeSelection<Building>(buildingListQuery(request)), [&](int32_t offset) {
      request.offset = offset;
      return list(request);
    }, "Building sort " + std::to_string(sort));
  }
  ChangedPropertyListRequest changed{.employee = 0, .changed = {-1, 100}};
  expectSlices(wholeSelection<Property>(changedPropertyListQuery(changed)), [&](int32_t offset) {
    changed.offset = offset;
    return list(changed);
  }, "PropertyE");
  signIn(me);
  MessageListRequest messages{.employee = static_cast<int32_t>(me), .sent = {0, 500}, .condition = ""};
  expectSlices(wholeSelection<EmpMsg>(messageListQuery(me, true, messages)),
               [&](int32_t offset) { return listMessages(static_cast<int32_t>(me), 0, 500, "", offset); }, "EmpMsg");
}

}  // namespace
}  // namespace listtest
