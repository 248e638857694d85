#pragma once
// Realistic records for seeding a database: Hong Kong style districts,
// estates and flats, Chinese names, telephone numbers and notes, all in
// Big5. Every draw comes from the generator passed in, so a fixed seed gives
// the same database every time.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "db/reference.h"
#include "shared/records/records.h"

namespace seed {

using Random = std::mt19937_64;

// The lookup rows every property names: categories, types, directions, details.
std::vector<std::string> categoryNames();
std::vector<std::string> typeNames();
std::vector<std::string> directionNames();
std::vector<std::string> detailNames();
// `count` distinct district names and building names (count up to 50 and 2,500).
std::vector<std::string> districtNames(std::size_t count);
std::vector<std::string> buildingNames(std::size_t count);

// What a property may refer to.
struct PropertyLinks {
  std::vector<oid_t> categories, types, directions, details, buildings, employees;
};

std::string personName(Random& random);
Employee employee(int number, Random& random);
Building building(const std::string& name, oid_t district, Random& random);
// The index-th flat: spread over the buildings so that (building, floor,
// unit) never repeats for index below 40 x 8 x the number of buildings.
Property property(std::size_t index, const PropertyLinks& links, Random& random);
Contact contact(Random& random);
Event event(const PropertyLinks& links, Random& random);
History saleDeal(oid_t property, const PropertyLinks& links, Random& random);
Rent rentDeal(oid_t property, const PropertyLinks& links, Random& random);

}  // namespace seed
