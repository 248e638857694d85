/*
 * Checks the employee rules. A login id must not match another employee's id byte for byte, an
 * update may keep its own id but not take another's, and deleting an employee is refused while a
 * property or sale deal names them, while rent deals, events and messages do not block it. Each
 * case stores its own rows through the RulesDatabase helpers before calling insertRule,
 * checkUpdateEmployee or checkDeleteEmployee.
 */
#include <string>

#include "rules_database.h"
#include "shared/format/concat.h"
#include "shared/rules/rules.h"

namespace {

class EmployeeRules : public RulesDatabase {
 protected:
  // Only the login id is set; every other field keeps its zero value.
  dbReference<Employee> storeEmployee(std::string loginId) {
    Employee employee{};
    employee.id = std::move(loginId);
    return store(employee);
  }

  // History and Rent both carry property and createEmployee, so one template stores a sale deal or
  // a rent deal for the same flat and employee.
  template <class Deal>
  void storeDeal(dbReference<Property> flat, dbReference<Employee> employee) {
    Deal deal{};
    deal.property = flat;
    deal.createEmployee = employee;
    store(deal);
  }
};

// Case and every byte count: "Amy" is not "amy". A quote inside an id, or text shaped like a
// condition, is compared as plain bytes. Each stored employee is removed after its case, so one
// case's row cannot refuse the next.
TEST_F(EmployeeRules, LoginIdsAreUniqueByExactBytes) {
  struct Case {
    std::string stored;
    std::string candidate;
    bool allowed;
  };
  const Case cases[] = {
      {"amy", "amy", false},
      {"amy", "Amy", true},
      {"o'neil", "o'neil", false},
      {"amy", "x' or id <> '", true},
      {big5("許"), big5("許"), false},
      {big5("許"), big5("功"), true},
  };
  for (const Case& c : cases) {
    dbReference<Employee> stored = storeEmployee(c.stored);
    Employee candidate{};
    candidate.id = c.candidate;
    EXPECT_EQ(insertRule(candidate), c.allowed) << big5ToUtf8(c.candidate);
    db_.remove(stored);
  }
}

// The last check sets the record's oid to the other employee's. The update is still refused, so
// the rule must judge by the reference passed in, not by the oid the record carries.
TEST_F(EmployeeRules, UpdateRefusesOnlyAnotherEmployeesLoginId) {
  dbReference<Employee> mine = storeEmployee(big5("功") + "'1");
  dbReference<Employee> other = storeEmployee("bob");

  Employee record = fetch(mine);
  EXPECT_TRUE(checkUpdateEmployee(record, mine));
  record.id = "bob";
  EXPECT_FALSE(checkUpdateEmployee(record, mine));
  record.oid = other.getOid();  // as a request could carry it
  EXPECT_FALSE(checkUpdateEmployee(record, mine));
}

// Each case gets a fresh employee, e0 to e5 from the enum value, and a fresh property. Only
// creating or changing a property, or creating a sale deal (History), keeps the employee from
// being deleted.
TEST_F(EmployeeRules, DeleteRefusedWhileAPropertyOrSaleDealKeepsTheEmployee) {
  enum Work { CreatedProperty, ChangedProperty, CreatedSaleDeal, CreatedRentDeal, NotedEvent, SentMessage };
  struct Case {
    Work work;
    bool deletable;
  };
  const Case cases[] = {{CreatedProperty, false}, {ChangedProperty, false}, {CreatedSaleDeal, false},
                        {CreatedRentDeal, true},  {NotedEvent, true},       {SentMessage, true}};
  for (const Case& c : cases) {
    dbReference<Employee> employee = storeEmployee(concat({"e", std::to_string(c.work)}));
    Property property{};
    property.area = 100;
    if (c.work == CreatedProperty) property.createEmployee = employee;
    if (c.work == ChangedProperty) property.updateEmployee = employee;
    dbReference<Property> flat = store(property);
    if (c.work == CreatedSaleDeal) storeDeal<History>(flat, employee);
    if (c.work == CreatedRentDeal) storeDeal<Rent>(flat, employee);
    if (c.work == NotedEvent) {
      Event event{};
      event.employee = employee;
      storePlain(event);
    }
    if (c.work == SentMessage) {
      EmpMsg message{};
      message.from = employee;
      message.to = employee;
      store(message);
    }
    EXPECT_EQ(checkDeleteEmployee(employee), c.deletable) << c.work;
  }
}

}  // namespace
