/*
 * Serializes whole records: employees, messages, buildings, lookups, contacts, events, properties,
 * and sale and rent deals. Each uses one generic lambda that names its fields in wire order.
 * writeForm walks that lambda with a writer and readForm with a reader, so for each record the
 * write and read orders cannot drift apart, and changing a form changes the layout both ends
 * expect. Lookups share one template, instantiated below for the five kinds.
 */
#include "shared/wire/record_wire.h"

#include "shared/wire/wire_form.h"

namespace {

constexpr auto employeeForm = [](auto& io, auto& r) {
  io(r.id);
  io(r.name);
  io(secret(r.password));
  io(r.remark);
  io(r.email);
  io(r.telephone);
  io(r.permission);
  io(r.hdsn);
  io(r.version);
};

constexpr auto empMsgForm = [](auto& io, auto& r) {
  io(r.message);
  // The message text travels before its date and names, unlike the message list row, which opens
  // with oid and date.
  io(r.transDate);
  io(r.from);
  io(r.to);
  io(r.version);
};

constexpr auto buildingForm = [](auto& io, auto& r) {
  io(r.id);
  io(r.name);
  io(r.address);
  io(r.developer);
  io(r.remark);
  io(r.district);
  io(r.year);
  // Here oid travels near the end, after the texts and year, whereas the building list row puts it
  // first.
  io(r.oid);
  io(r.version);
};

constexpr auto lookupForm = [](auto& io, auto& r) {
  io(r.id);
  io(r.name);
  // oid and version follow the two texts, so a lookup record and a lookup list row order their
  // fields differently.
  io(r.oid);
  io(r.version);
};

// The telephone travels first.
constexpr auto contactForm = [](auto& io, auto& r) {
  io(r.tel);
  io(r.name);
};

constexpr auto eventForm = [](auto& io, auto& r) {
  io(r.transDate);
  io(r.employee);
  io(r.description);
};

// oid, the two averages and the contacts and events arrays do not travel:
// the server keeps them, and requests send what they need beside the record.
constexpr auto propertyForm = [](auto& io, auto& r) {
  io(r.category);
  io(r.type);
  io(r.direction);
  io(r.detail);
  io(r.building);
  io(r.createDate);
  io(r.createEmployee);
  io(r.updateEmployee);
  io(r.lastUpdate);
  io(r.floor);
  io(r.unit);
  io(r.area);
  io(r.realArea);
  io(r.price);
  io(r.rent);
  io(r.garden);
  io(r.pool);
  io(r.park);
  io(r.ss);
  io(r.hint);
  io(r.key);
  io(r.tax_id);
  io(r.checkDate);
  io(r.check_id);
  io(r.liability);
  io(r.remark);
  io(r.ownerName);
  io(r.ownerAddress);
  io(r.ownerCompany);
  io(r.contact);
  io(r.book);
  io(r.version);
};

// A sale deal closes with price, after every text; rentForm opens with the same property,
// createEmployee and transDate.
constexpr auto historyForm = [](auto& io, auto& r) {
  io(r.property);
  io(r.createEmployee);
  io(r.transDate);
  io(r.agent);
  io(r.liability);
  io(r.remark);
  io(r.buy);
  io(r.sell);
  io(r.book);
  io(r.price);
};

constexpr auto rentForm = [](auto& io, auto& r) {
  io(r.property);
  io(r.createEmployee);
  io(r.transDate);
  // rentFrom and rentTo sit right after transDate, so a rent deal cannot be read with historyForm.
  io(r.rentFrom);
  io(r.rentTo);
  io(r.agent);
  io(r.remark);
  io(r.buy);
  io(r.sell);
  io(r.book);
  io(r.info);
  // info, contact and tel appear only in the rent form.
  io(r.contact);
  io(r.tel);
  io(r.price);
};

}  // namespace

// Record kinds are told apart by overload alone, so a caller must pick the pair that matches the
// table it named.
void writeEmployee(const Employee& record, WWWconnection& con) { writeForm(employeeForm, record, con); }
void readEmployee(Employee& record, WWWconnection& con) { readForm(employeeForm, record, con); }
void writeEmpMsg(const EmpMsg& record, WWWconnection& con) { writeForm(empMsgForm, record, con); }
void readEmpMsg(EmpMsg& record, WWWconnection& con) { readForm(empMsgForm, record, con); }
void writeBuilding(const Building& record, WWWconnection& con) { writeForm(buildingForm, record, con); }
void readBuilding(Building& record, WWWconnection& con) { readForm(buildingForm, record, con); }
void writeContact(const Contact& record, WWWconnection& con) { writeForm(contactForm, record, con); }
void readContact(Contact& record, WWWconnection& con) { readForm(contactForm, record, con); }
void writeEvent(const Event& record, WWWconnection& con) { writeForm(eventForm, record, con); }
void readEvent(Event& record, WWWconnection& con) { readForm(eventForm, record, con); }
void writeProperty(const Property& record, WWWconnection& con) { writeForm(propertyForm, record, con); }
void readProperty(Property& record, WWWconnection& con) { readForm(propertyForm, record, con); }
void writeHistory(const History& record, WWWconnection& con) { writeForm(historyForm, record, con); }
void readHistory(History& record, WWWconnection& con) { readForm(historyForm, record, con); }
void writeRent(const Rent& record, WWWconnection& con) { writeForm(rentForm, record, con); }
void readRent(Rent& record, WWWconnection& con) { readForm(rentForm, record, con); }

// These template bodies are visible only in this file, so the explicit instantiations below are
// what other files link against.
template <class L> void writeLookup(const LookupRecord<L>& record, WWWconnection& con) {
  writeForm(lookupForm, record, con);
}
template <class L> void readLookup(LookupRecord<L>& record, WWWconnection& con) {
  readForm(lookupForm, record, con);
}

template void writeLookup(const LookupRecord<Category>&, WWWconnection&);
template void writeLookup(const LookupRecord<Type>&, WWWconnection&);
template void writeLookup(const LookupRecord<Direction>&, WWWconnection&);
template void writeLookup(const LookupRecord<Detail>&, WWWconnection&);
template void writeLookup(const LookupRecord<District>&, WWWconnection&);
template void readLookup(LookupRecord<Category>&, WWWconnection&);
template void readLookup(LookupRecord<Type>&, WWWconnection&);
template void readLookup(LookupRecord<Direction>&, WWWconnection&);
template void readLookup(LookupRecord<Detail>&, WWWconnection&);
template void readLookup(LookupRecord<District>&, WWWconnection&);
