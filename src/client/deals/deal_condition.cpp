/*
 * Turns the deal lists' filter fields into the condition text of a list request. Prices are parsed
 * first, and the first one that is not a number ends the build with an empty text. After that,
 * each filter that is set appends one " and ..." piece, in a fixed order. ConditionText collects
 * the pieces; its like() trims the typed text, doubles its quotes and wraps it in the given
 * wildcards.
 */
#include "client/deals/deal_condition.h"

#include <string_view>

#include "client/search/criterion_number.h"
#include "shared/format/blank_trim.h"
#include "shared/format/condition_quotes.h"

namespace {

class ConditionText {
 public:
  // " and <field> like '<before><x><after>'" when x is set.
  void like(std::string_view field, const std::string& typed, std::string_view before, std::string_view after) {
    const std::string x(trimBlanks(typed, Blanks::spaces));
    // A field that is empty or all spaces adds nothing, so an untouched field does not narrow the
    // list.
    if (x.empty()) return;
    text += " and ";
    text += field;
    text += " like '";
    text += before;
    text += quotedConditionText(x);
    text += after;
    text += "'";
  }
  std::string text;
};

}  // namespace

DealCondition buildDealCondition(DealKind kind, const DealFilter& filter) {
  const bool sale = kind == DealKind::sale;
  // A price filter that is set must read as a number.
  std::optional<double> priceFrom, priceTo;
  if (const std::string typed(trimBlanks(filter.priceFrom, Blanks::spaces)); !typed.empty())
    if (!(priceFrom = criterionNumber(typed))) return {{}, DealPriceField::from};
  if (const std::string typed(trimBlanks(filter.priceTo, Blanks::spaces)); !typed.empty())
    if (!(priceTo = criterionNumber(typed))) return {{}, DealPriceField::to};

  ConditionText c;
  // 0 means no choice. The oids are written as plain integers, so they need no quotes.
  if (filter.district != 0) c.text += " and property.building.district=" + std::to_string(filter.district);
  if (filter.type != 0) c.text += " and property.type=" + std::to_string(filter.type);
  // The sale list matches a building name that contains the text, and the rent list one that
  // starts with it. Floor and unit always match from the start.
  c.like("property.building.name", filter.building, sale ? "%" : "", "%");
  c.like("property.floor", filter.floor, "", "%");
  c.like("property.unit", filter.unit, "", "%");
  const std::string buysell(trimBlanks(filter.buysell, Blanks::spaces));
  if (!buysell.empty()) {
    // Quoted once and used in both tests, so either party's name can match.
    const std::string pattern = quotedConditionText(buysell);
    c.text += " and (buy like '%" + pattern + "%' or sell like '%" + pattern + "%')";
  }
  // The parsed value is written back through conditionNumberText, not the typed text, so
  // separators and spaces never reach the condition.
  if (priceFrom) c.text += " and price>=" + conditionNumberText(*priceFrom);
  if (priceTo) c.text += " and price<=" + conditionNumberText(*priceTo);
  if (sale) {
    const std::string contact(trimBlanks(filter.contact, Blanks::spaces));
    // A sale deal holds several contacts; exists i: matches when any one contact's name, or
    // telephone, contains the text.
    if (!contact.empty()) c.text += " and exists i:(contacts[i].name like '%" + quotedConditionText(contact) + "%')";
    const std::string tel(trimBlanks(filter.tel, Blanks::spaces));
    if (!tel.empty()) c.text += " and exists i:(contacts[i].tel like '%" + quotedConditionText(tel) + "%')";
  } else {
    c.like("contact", filter.contact, "%", "%");
    c.like("tel", filter.tel, "%", "%");
  }
  c.like("book", filter.book, "%", "%");
  c.like("remark", filter.remark, "%", "%");
  c.like("agent", filter.agent, "%", "%");
  return {c.text, std::nullopt};
}
