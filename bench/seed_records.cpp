/*
 * Builds seed records for a benchmark database, with every random value drawn from one shared
 * generator. Small helpers draw uniform integers, reals, list items and days, and convert fixed
 * UTF-8 word lists to Big5 through big5(). The name-list functions use fixed tables and take no
 * draws. The record builders fill each field of an Employee, Building, Property, Contact, Event,
 * History or Rent, and pick references from the oids in PropertyLinks. Every draw advances the
 * same Random, so the order of calls decides the values: the same seed and the same call order
 * give the same records.
 */
#include "seed_records.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/big5.h"
#include "shared/format/concat.h"

namespace seed {

namespace {

constexpr int32_t firstDay = 1546300800;  // 2019-01-01 UTC
// Five 365-day years in seconds, 157,680,000. Added to firstDay the sum stays below the int32_t
// limit, so someDay cannot overflow.
constexpr int32_t fiveYears = 5 * 365 * 86400;

template <class T>
const T& pick(const std::vector<T>& items, Random& random) {
  // Draws an index from the closed range 0..size-1, so each item is equally likely. items must not
  // be empty: for an empty vector, size()-1 wraps to the largest size_t.
  return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

std::string_view pickText(std::initializer_list<std::string_view> items, Random& random) {
  // The same draw as pick, but over a braced list. The string_view returned is a copy that points
  // at the string literal itself, so it outlives the list.
  return *(items.begin() + std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random));
}

// Both ends are included in the int draw. uniformReal draws from [low, high).
int uniform(int low, int high, Random& random) { return std::uniform_int_distribution<int>(low, high)(random); }
float uniformReal(float low, float high, Random& random) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

// Keeps the given order, so an index into the result matches the position in the UTF-8 list.
std::vector<std::string> inBig5(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> texts;
  for (std::string_view text : utf8) texts.push_back(big5(text));
  return texts;
}

// A stamp anywhere in the five years from firstDay, with both ends possible.
dbDateTime someDay(Random& random) { return dbDateTime(firstDay + uniform(0, fiveYears, random)); }

std::string telephone(Random& random) {
  // One digit from 2..9 followed by seven digits gives an eight-digit number with no leading zero;
  // for example, 5 and 1234567 give "51234567".
  return concat({std::to_string(uniform(2, 9, random)), std::to_string(uniform(1000000, 9999999, random))});
}

template <class T>
dbReference<T> someRow(const std::vector<oid_t>& oids, Random& random) {
  // The list of oids must not be empty, for the same reason as pick.
  return dbReference<T>(pick(oids, random));
}

}  // namespace

// Fixed lookup names, converted to Big5 again on each call, with no generator draw.
std::vector<std::string> categoryNames() { return inBig5({"住宅", "商舖", "寫字樓", "工業大廈", "車位", "村屋"}); }
std::vector<std::string> typeNames() { return inBig5({"出售", "出租", "租售", "連租約", "交吉"}); }
std::vector<std::string> directionNames() {
  return inBig5({"東", "南", "西", "北", "東南", "東北", "西南", "西北"});
}
std::vector<std::string> detailNames() { return inBig5({"海景", "山景", "園景", "開揚", "內街", "樓景"}); }

std::vector<std::string> districtNames(std::size_t count) {
  // A function-local static, so the 50 names are converted once, on the first call.
  static const std::vector<std::string> all = inBig5({
      "中環", "上環", "西環", "半山", "山頂", "灣仔", "銅鑼灣", "跑馬地", "大坑", "北角",
      "鯉魚門", "太古", "西灣河", "筲箕灣", "柴灣", "小西灣", "香港仔", "黃竹坑", "薄扶林", "赤柱",
      "淺水灣", "尖沙咀", "油麻地", "旺角", "太子", "大角咀", "九龍灣", "長沙灣", "荔枝角", "美孚",
      "九龍塘", "何文田", "紅磡", "土瓜灣", "九龍城", "黃大仙", "鑽石山", "新蒲崗", "觀塘", "藍田",
      "將軍澳", "西貢", "沙田", "大圍", "馬鞍山", "大埔", "荃灣", "屯門", "元朗", "東涌"});
  // Returns the first min(count, 50) names: count 60 gives all 50, and count 0 gives none.
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

std::vector<std::string> buildingNames(std::size_t count) {
  // Each name is prefix + kind + phase. The prefix changes fastest and the phase slowest, which
  // gives 50 × 10 × 5 = 2,500 distinct names. The first phase is empty, so the first 500 names
  // carry no phase suffix.
  static constexpr std::array<std::string_view, 50> prefixes = {
      "海景", "翠林", "康怡", "美景", "嘉諾", "富豪", "麗港", "雅苑", "金碧", "帝景",
      "海濱", "寶馬", "雲峰", "御龍", "星輝", "碧瑤", "怡安", "德福", "南豐", "華信",
      "利景", "海怡", "嘉亨", "萬景", "晉城", "荷李", "慧景", "朗庭", "海峰", "錦繡",
      "維景", "君悅", "逸東", "愉景", "景峰", "天寶", "永德", "好運", "泰豐", "宏福",
      "麗晶", "東堤", "西寧", "富澤", "盈翠", "賢文", "翠湖", "怡峰", "德寶", "海麗"};
  static constexpr std::array<std::string_view, 10> kinds = {
      "花園", "大廈", "中心", "苑", "閣", "廣場", "山莊", "樓", "豪庭", "軒"};
  static constexpr std::array<std::string_view, 5> phases = {"", "二期", "三期", "四期", "五期"};
  std::vector<std::string> names;
  for (std::string_view phase : phases)
    for (std::string_view kind : kinds)
      for (std::string_view prefix : prefixes) {
        // Stops as soon as count names exist; a count above 2,500 returns all 2,500. For count 3
        // the result is the first three prefixes, each with the first kind and no phase.
        if (names.size() == count) return names;
        names.push_back(big5(std::string(prefix) + std::string(kind) + std::string(phase)));
      }
  return names;
}

std::string personName(Random& random) {
  static const std::vector<std::string> surnames =
      inBig5({"陳", "李", "張", "黃", "何", "林", "梁", "吳", "王", "劉", "鄭", "蔡", "謝", "羅", "郭", "曾"});
  static const std::vector<std::string> given = inBig5({"大文", "志明", "家豪", "嘉欣", "詠詩", "偉強", "美玲",
                                                         "子軒", "俊傑", "淑儀", "國華", "秀英", "建國", "慧敏",
                                                         "浩然", "麗珊", "文傑", "小玲", "德明", "雅婷"});
  // 16 surnames × 20 given names allow 320 combinations, so names repeat across a large seed.
  return pick(surnames, random) + pick(given, random);
}

Employee employee(int number, Random& random) {
  Employee e;
  char id[16];
  // The id is "E" plus at least three digits: 7 gives "E007" and 1234 gives "E1234". Any int fits
  // in 16 bytes with room to spare. The password and the email use the same number.
  std::snprintf(id, sizeof id, "E%03d", number);
  e.id = id;
  e.name = personName(random);
  e.password = "pw" + std::to_string(number);
  e.remark = "";
  e.email = std::string(id) + "@agency.example";
  e.telephone = telephone(random);
  e.permission = 0x1ffff;
  return e;
}

Building building(const std::string& name, oid_t district, Random& random) {
  Building b;
  b.name = name;  // the id is left empty: the server numbers buildings
  b.address = big5(std::string(pickText({"英皇道", "皇后大道", "彌敦道", "軒尼詩道", "青山公路", "窩打老道"}, random))) +
              std::to_string(uniform(1, 999, random)) + big5("號");
  b.developer = big5(std::string(pickText({"新鴻基", "長江實業", "恒基兆業", "新世界", "信和置業", "太古地產"}, random)));
  b.remark = "";
  b.district = dbReference<District>(district);
  // A year from 1965..2023, both included, which int16_t holds.
  b.year = static_cast<int16_t>(uniform(1965, 2023, random));
  return b;
}

Property property(std::size_t index, const PropertyLinks& links, Random& random) {
  static constexpr std::string_view units = "ABCDEFGH";
  const std::size_t buildings = links.buildings.size();
  // links.buildings must not be empty, or this divides by zero. Consecutive indexes go to
  // different buildings first. For example, with 10 buildings, index 93 goes to building 3 with
  // slot 9: floor 9/8+1 = 2, unit units[1] = 'B'.
  const std::size_t slot = index / buildings;  // the flat's number within its building
  Property p;
  p.building = dbReference<Building>(links.buildings[index % buildings]);
  p.floor = std::to_string(slot / units.size() + 1);
  p.unit = std::string(1, units[slot % units.size()]);
  p.category = someRow<Category>(links.categories, random);
  p.type = someRow<Type>(links.types, random);
  p.direction = someRow<Direction>(links.directions, random);
  p.detail = someRow<Detail>(links.details, random);
  p.createDate = someDay(random);
  p.createEmployee = someRow<Employee>(links.employees, random);
  // The same employee both created the flat and last updated it.
  p.updateEmployee = p.createEmployee;
  p.area = static_cast<int16_t>(uniform(250, 2500, random));
  // The real area is 70–85% of the gross area, truncated by the cast: area 1000 at 0.8 gives 800.
  // The largest result, about 2,125, fits int16_t.
  p.realArea = static_cast<int16_t>(p.area * uniformReal(0.70f, 0.85f, random));
  p.price = static_cast<float>(p.area) * uniformReal(0.6f, 2.5f, random);
  p.rent = static_cast<float>(p.area) * uniformReal(0.02f, 0.05f, random);
  // About one flat in ten (a 0 drawn from 0..9) gets a garden of 50..500. The second draw happens
  // only then, so records use different numbers of draws.
  p.garden = uniform(0, 9, random) == 0 ? static_cast<float>(uniform(50, 500, random)) : 0;
  p.pool = 0;
  // About one flat in four gets the parking note, and about one in three the key note (a 0 drawn
  // from 0..3 and from 0..2).
  p.park = uniform(0, 3, random) == 0 ? big5("有車位") : "";
  p.ss = big5(std::string(pickText({"實用靚裝", "全新裝修", "交吉即住", "連租約", "高層開揚", "近港鐵站"}, random)));
  p.hint = "";
  p.key = uniform(0, 2, random) == 0 ? big5("有匙") : "";
  // An eight-digit tax id with no leading zero.
  p.tax_id = std::to_string(uniform(10000000, 99999999, random));
  p.checkDate = "";
  p.check_id = "";
  p.liability = "";
  p.remark = "";
  p.ownerName = personName(random);
  p.ownerAddress = "";
  p.ownerCompany = "";
  p.contact = telephone(random);
  p.book = "";
  return p;
}

Contact contact(Random& random) {
  Contact c;
  c.name = personName(random);
  c.tel = telephone(random);
  return c;
}

Event event(const PropertyLinks& links, Random& random) {
  Event e;
  e.transDate = someDay(random);
  e.employee = someRow<Employee>(links.employees, random);
  // One of eight fixed Big5 notes, on a random day, by a random employee.
  e.description = big5(std::string(pickText(
      {"業主減價", "客人睇樓", "業主加價", "已簽臨約", "致電業主未覆", "客人還價", "放盤", "收回盤"}, random)));
  return e;
}

History saleDeal(oid_t property, const PropertyLinks& links, Random& random) {
  History h;
  h.property = dbReference<Property>(property);
  h.createEmployee = someRow<Employee>(links.employees, random);
  h.transDate = someDay(random);
  h.agent = big5("本行");
  h.liability = "";
  h.remark = "";
  h.buy = personName(random);
  h.sell = personName(random);
  h.book = "";
  // The price is drawn on its own; only the property's oid is passed, so its stored price plays no
  // part.
  h.price = uniformReal(200, 3000, random);
  return h;
}

Rent rentDeal(oid_t property, const PropertyLinks& links, Random& random) {
  Rent r;
  r.property = dbReference<Property>(property);
  r.createEmployee = someRow<Employee>(links.employees, random);
  r.transDate = someDay(random);
  r.rentFrom = r.transDate;
  // The lease runs two 365-day years from the deal date. Even from the last possible day, the sum
  // stays below the int32_t limit.
  r.rentTo = dbDateTime(r.transDate.stamp + 2 * 365 * 86400);
  r.agent = big5("本行");
  r.remark = "";
  r.buy = personName(random);
  r.sell = personName(random);
  r.book = "";
  r.info = "";
  // The rent deal's contact is the buyer's name, with a separate random telephone.
  r.contact = r.buy;
  r.tel = telephone(random);
  r.price = uniformReal(8, 80, random);
  return r;
}

}  // namespace seed
