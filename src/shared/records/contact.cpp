#include "shared/records/contact.h"

const dbTableDescriptor& Contact::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<Contact>()
      .field("name", &Contact::name)
      .field("tel", &Contact::tel)
      .table();
  return table;
}
