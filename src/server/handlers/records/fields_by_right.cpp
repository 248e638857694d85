/*
 * Applies each right to a group of fields: where the mask lacks the bit, keepStored copies those
 * fields' stored values over the changed record, so the fields the mask does not allow end up
 * unchanged.
 */
#include "server/handlers/records/fields_by_right.h"

#include "shared/records/permissions.h"

namespace {

// A fold expression assigns each listed member pointer in turn; with no members it does nothing.
template <class T, class... Fields>
void keepStored(T& changed, const T& stored, Fields T::*... fields) {
  ((changed.*fields = stored.*fields), ...);
}

bool holds(int32_t mask, Permission bit) { return hasPermission(mask, bit); }

// The mandate changes only where the deal's own data changes and the
// mandate panel is shown.
bool mayChangeDealBook(int32_t mask, Permission change) {
  // Both bits are needed: a mask with the sales bit but not the mandates bit keeps the stored
  // book.
  return holds(mask, change) && holds(mask, permManageMandates);
}

// Seller or landlord, buyer or tenant and agency: the deal lists let the
// owner bit change them, the property editor's deal tabs the change bit.
bool mayChangeDealParties(int32_t mask, Permission change, Permission owner) {
  // Either bit is enough, unlike the book.
  return holds(mask, change) || holds(mask, owner);
}

}  // namespace

void keepFieldsWithoutRight(int32_t mask, Property& changed, const Property& stored) {
  if (!holds(mask, permChangeProperty))
    keepStored(changed, stored, &Property::floor, &Property::unit, &Property::area, &Property::realArea,
               &Property::garden, &Property::pool);
  if (!holds(mask, permChangeOwner))
    keepStored(changed, stored, &Property::ownerName, &Property::ownerAddress, &Property::ownerCompany,
               &Property::contact);
  // On a property the mandate needs only the mandates bit, not also a change bit as on a deal.
  if (!holds(mask, permManageMandates)) keepStored(changed, stored, &Property::book);
}

void keepFieldsWithoutRight(int32_t mask, History& changed, const History& stored) {
  if (!holds(mask, permChangeSales))
    keepStored(changed, stored, &History::transDate, &History::price, &History::remark, &History::liability);
  // Example: a mask with only permChangeSaleOwner may change seller, buyer and agent, but keeps
  // the date, price, remark, liability and book.
  if (!mayChangeDealParties(mask, permChangeSales, permChangeSaleOwner))
    keepStored(changed, stored, &History::sell, &History::buy, &History::agent);
  if (!mayChangeDealBook(mask, permChangeSales)) keepStored(changed, stored, &History::book);
}

void keepFieldsWithoutRight(int32_t mask, Rent& changed, const Rent& stored) {
  if (!holds(mask, permChangeRents))
    keepStored(changed, stored, &Rent::transDate, &Rent::rentFrom, &Rent::rentTo, &Rent::price, &Rent::remark,
               &Rent::info, &Rent::contact, &Rent::tel);
  if (!mayChangeDealParties(mask, permChangeRents, permChangeRentOwner))
    keepStored(changed, stored, &Rent::sell, &Rent::buy, &Rent::agent);
  if (!mayChangeDealBook(mask, permChangeRents)) keepStored(changed, stored, &Rent::book);
}
