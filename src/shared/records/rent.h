#pragma once
// A rent deal. Unversioned: changes under it are guarded by its property's version.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct Employee;
struct Event;
struct Property;

struct Rent {
  static constexpr const char* dbTableName = "Rent";
  static const dbTableDescriptor& dbDescriptor();

  dbReference<Property> property;
  dbReference<Employee> createEmployee;  // who changed it last
  dbArray<dbReference<Event>> events;
  dbDateTime transDate;  // deal date
  std::string agent;     // the agency
  std::string remark;
  std::string buy;   // tenant
  std::string sell;  // landlord
  float price = 0;   // rent, units of 1,000
  int32_t oid = 0;   // own oid
  std::string book;  // mandate
  dbDateTime rentTo;
  std::string info;
  std::string contact;
  std::string tel;
  dbDateTime rentFrom;
};
