#pragma once
// The property editor against the in-process server: lookup rows, a building
// and stored properties seeded through the server's commands, and an editor
// opened on a stored property as the main window opens it.
#include <QComboBox>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/property/ui/property_form.h"
#include "client/support/client_fixture.h"
#include "platform/big5.h"
#include "shared/wire/sub_record_wire.h"
#include "support/in_time_zone.h"

namespace propertytest {

// Base: the client window test base, or the main window's.
template <class Base>
class PropertySeeding : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    category = seedLookup<Category>("住宅");
    type = seedLookup<Type>("兩房");
    direction = seedLookup<Direction>("東南");
    detail = seedLookup<Detail>("海景");
    district = seedLookup<District>("沙田");
    Building b;
    b.name = big5("沙田花園");
    b.address = big5("沙田路一號");
    b.developer = big5("大地產");
    b.year = 1990;
    b.district = dbReference<District>(district);
    building = this->seed(b);
  }

  template <class L>
  oid_t seedLookup(const char* name) {
    L row;
    row.name = big5(name);
    return this->seed(row);
  }

  // A property of the seeded building with these contacts and events.
  oid_t seedProperty(const std::string& floor, const std::vector<Contact>& contacts = {},
                     const std::vector<Event>& events = {}, float price = 450.5f) {
    Property p;
    p.building = dbReference<Building>(building);
    p.category = dbReference<Category>(category);
    p.type = dbReference<Type>(type);
    p.direction = dbReference<Direction>(direction);
    p.detail = dbReference<Detail>(detail);
    p.createEmployee = dbReference<Employee>(this->session().currentEmployee.oid);
    p.updateEmployee = p.createEmployee;
    p.createDate = dbDateTime(1600000000);
    p.floor = floor;
    p.unit = std::string("A");
    p.area = 1200;
    p.realArea = 900;
    p.price = price;
    p.rent = 12;
    return this->seed(p, contacts, events);
  }

  Event event(int32_t stamp, const char* text) {
    Event e;
    e.transDate = dbDateTime(stamp);
    e.employee = dbReference<Employee>(this->session().currentEmployee.oid);
    e.description = big5(text);
    return e;
  }

  // An editor as the main window prepares it; on a stored property when
  // `oid` is not 0.
  std::unique_ptr<TPropertyForm> openEditor(oid_t oid = 0, ClientSession* on = nullptr) {
    auto form = std::make_unique<TPropertyForm>(on ? *on : this->session(), nullptr);
    form->setLookupItems(*form->category, {QStringLiteral("住宅")});
    form->setLookupItems(*form->type, {QStringLiteral("兩房")});
    form->setLookupItems(*form->direction, {QStringLiteral("東南")});
    form->setLookupItems(*form->detail, {QStringLiteral("海景")});
    for (QComboBox* list : {form->category, form->type, form->direction, form->detail}) list->setCurrentIndex(0);
    form->applyPermissions(form->session->currentEmployee.permission);
    if (oid != 0) {
      EXPECT_TRUE(form->showStored(oid).isDone());
    }
    return form;
  }

  static QString cell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
  }
  static QStringList column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) texts << cell(grid, row, column);
    return texts;
  }

  Property storedProperty(oid_t oid) { return this->stored().template get<Property>(oid); }

  oid_t category = 0, type = 0, direction = 0, detail = 0, district = 0, building = 0;

 private:
  InTimeZone agencyZone_{"Asia/Hong_Kong"};
};

using PropertyFormTest = PropertySeeding<clienttest::ClientWindowTest>;

}  // namespace propertytest
