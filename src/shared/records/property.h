#pragma once
// A flat offered for sale or rent.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct Building;
struct Category;
struct Contact;
struct Detail;
struct Direction;
struct Employee;
struct Event;
struct Type;

struct Property {
  static constexpr const char* dbTableName = "Property";
  static const dbTableDescriptor& dbDescriptor();

  dbReference<Category> category;
  dbReference<Building> building;
  dbDateTime createDate;
  dbReference<Employee> createEmployee;
  dbReference<Employee> updateEmployee;  // who changed it last
  dbArray<dbReference<Contact>> contacts;
  dbDateTime lastUpdate;
  std::string floor;
  std::string unit;
  int16_t area = 0;      // gross, square feet
  int16_t realArea = 0;  // net, square feet
  float price = 0;       // units of 10,000
  float rent = 0;        // units of 1,000
  float garden = 0;      // terrace, square feet
  float pool = 0;        // roof, square feet
  std::string park;
  std::string ss;  // description
  std::string hint;
  std::string key;
  std::string tax_id;     // rates number
  std::string checkDate;  // date of the land search, as typed
  std::string check_id;   // land search number
  std::string liability;
  std::string remark;
  std::string book;  // mandate text
  uint8_t version = 0;
  int32_t oid = 0;  // own oid
  dbArray<dbReference<Event>> events;
  dbReference<Type> type;
  std::string ownerName;
  std::string ownerAddress;
  std::string ownerCompany;
  float averagePrice = 0;  // price / area, kept by the server
  dbReference<Direction> direction;
  dbReference<Detail> detail;
  std::string contact;  // contact person
  float averageReal = 0;  // price / realArea, kept by the server
};
