/*
 * Turns the panel's criteria into one condition text of parts joined by " and ": the chosen
 * lookups, then the trimmed text criteria as quoted like patterns, then the number bounds, then
 * contact and telephone. The first number box whose text does not read as a number stops the
 * build, and it is returned with an empty text, so a partial condition never reaches the request.
 */
#include "client/search/property_condition.h"

#include <charconv>
#include <string_view>

#include "client/search/criterion_number.h"
#include "shared/format/blank_trim.h"
#include "shared/format/condition_quotes.h"

namespace {

// Joins parts with " and ", so the first part stands alone and an untouched builder yields the
// empty text that means no criterion.
class ConditionText {
 public:
  void add(const std::string& part) {
    if (!text_.empty()) text_ += " and ";
    text_ += part;
  }
  // An oid of 0 (or below) is 所有 and adds nothing; district 12 adds "building.district=12".
  void addLookup(const char* field, int32_t oid) {
    if (oid > 0) add(std::string(field) + "=" + std::to_string(oid));
  }
  // "field like '%text%'" when the trimmed text is not empty.
  void addLike(const char* field, const std::string& typed) {
    const std::string text(trimBlanks(typed, Blanks::whitespace));
    if (!text.empty()) add(std::string(field) + " like '%" + quotedConditionText(text) + "%'");
  }
  // "expression>=number" or "<=": false when the text is not a number.
  bool addBound(const std::string& expression, const char* comparison, const std::string& typed) {
    const std::string text(trimBlanks(typed, Blanks::whitespace));
    // An empty box is no bound rather than an error: true, with nothing added. "1,000" in
    // priceFrom reads as 1000 and adds "price>=1000".
    if (text.empty()) return true;
    const std::optional<double> value = criterionNumber(text);
    if (!value) return false;
    add(expression + comparison + conditionNumberText(*value));
    return true;
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace

PropertyCondition buildPropertyCondition(const PropertyCriteria& c) {
  ConditionText condition;
  condition.addLookup("category", c.category);
  condition.addLookup("type", c.type);
  condition.addLookup("direction", c.direction);
  condition.addLookup("detail", c.detail);
  condition.addLookup("building.district", c.district);
  condition.addLike("building.name", c.building);
  condition.addLike("floor", c.floor);
  condition.addLike("unit", c.unit);
  condition.addLike("ss", c.ss);
  condition.addLike("key", c.key);
  condition.addLike("book", c.book);
  condition.addLike("ownerName", c.ownerName);
  condition.addLike("remark", c.remark);
  condition.addLike("hint", c.hint);

  // The area kind picks both the field of the area bounds and the divisor of the averages: with
  // 實用, averagePriceFrom "5000" becomes "price*10000/realArea>=5000".
  const std::string area = c.grossArea ? "area" : "realArea";
  const struct {
    NumberCriterion which;
    std::string expression;
    const char* comparison;
    // A reference into the criteria; the array lives only in this call, so it never outlives `c`.
    const std::string& typed;
  } bounds[] = {
      {NumberCriterion::priceFrom, "price", ">=", c.priceFrom},
      {NumberCriterion::priceTo, "price", "<=", c.priceTo},
      {NumberCriterion::rentFrom, "rent", ">=", c.rentFrom},
      {NumberCriterion::rentTo, "rent", "<=", c.rentTo},
      {NumberCriterion::areaFrom, area, ">=", c.areaFrom},
      {NumberCriterion::areaTo, area, "<=", c.areaTo},
      {NumberCriterion::averagePriceFrom, "price*10000/" + area, ">=", c.averagePriceFrom},
      {NumberCriterion::averagePriceTo, "price*10000/" + area, "<=", c.averagePriceTo},
      {NumberCriterion::averageRentFrom, "rent*1000/" + area, ">=", c.averageRentFrom},
      {NumberCriterion::averageRentTo, "rent*1000/" + area, "<=", c.averageRentTo},
  };
  // Bounds are tried in the enum's order, so the box named is the first refused in that order;
  // returning {} drops the parts already added.
  for (const auto& bound : bounds)
    if (!condition.addBound(bound.expression, bound.comparison, bound.typed)) return {{}, bound.which};

  // The contact text is quoted once and used in both alternatives; the parentheses keep the "or"
  // inside a single part of the "and" chain.
  const std::string contact = quotedConditionText(trimBlanks(c.contact, Blanks::whitespace));
  if (!contact.empty())
    condition.add("(contact like '%" + contact + "%' or exists i:(contacts[i].name like '%" + contact + "%'))");
  const std::string tel = quotedConditionText(trimBlanks(c.tel, Blanks::whitespace));
  if (!tel.empty()) condition.add("exists i:(contacts[i].tel like '%" + tel + "%')");
  // The builder is not used again, so its text is moved out.
  return {std::move(condition.text()), std::nullopt};
}
