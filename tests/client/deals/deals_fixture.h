#pragma once
// The deal windows against the in-process server: the property seeding of
// the property editor's tests, plus sale and rent deals stored straight into
// the server's database; screenshots are kept by keepScreenshot.
#include <QDateTime>
#include <QTableWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "client/deals/ui/deal_list_form.h"
#include "client/property/property_form_fixture.h"
#include "client/tables/screenshot.h"
#include "platform/big5.h"

namespace dealtest {

inline constexpr int32_t day = 86400;
// Deals are dated days back from yesterday, within the lists' first range.
inline int32_t latestDeal() { return static_cast<int32_t>(QDateTime::currentSecsSinceEpoch()) - day; }

// The list's district and type filters as the main window's lists would
// hand them over, read from the server through this session.
inline void offerLookups(DealListForm& list, ClientSession& session) {
  list.setLookups(fetchLookupChoices(session, LookupTable::district), fetchLookupChoices(session, LookupTable::type));
}

class DealsTest : public propertytest::PropertyFormTest {
 protected:
  // A sale deal of the property, dated `daysBack` days before latestDeal.
  oid_t addSale(oid_t property, int daysBack, float price, const std::string& buyer = "BUYER",
                const std::vector<Contact>& contacts = {}, const std::vector<Event>& events = {}) {
    History h;
    h.property = dbReference<Property>(property);
    h.createEmployee = dbReference<Employee>(session().currentEmployee.oid);
    h.transDate = dbDateTime(latestDeal() - daysBack * day);
    h.price = price;
    h.buy = buyer;
    h.sell = "SELLER";
    h.agent = "AGENT";
    return stored().addWith(h, contacts, events);
  }

  oid_t addRent(oid_t property, int daysBack, float rent, const std::string& contact = "",
                const std::vector<Event>& events = {}) {
    Rent r;
    r.property = dbReference<Property>(property);
    r.transDate = dbDateTime(latestDeal() - daysBack * day);
    r.rentFrom = r.transDate;
    r.rentTo = dbDateTime(latestDeal() - daysBack * day + 365 * day);
    r.price = rent;
    r.buy = "TENANT";
    r.sell = "LANDLORD";
    r.contact = contact;
    r.tel = "2345 6789";
    return stored().addRentWith(r, events);
  }

  // A property of its own building, with this name.
  oid_t propertyIn(const char* buildingName, const std::string& floor, int16_t area = 1200) {
    Building b;
    b.name = big5(buildingName);
    b.district = dbReference<District>(district);
    const oid_t other = seed(b);
    const oid_t p = seedProperty(floor);
    stored().change<Property>(p, [&](Property& record) {
      record.building = dbReference<Building>(other);
      record.area = area;
    });
    return p;
  }
};

}  // namespace dealtest
