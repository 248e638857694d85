#include "shared/records/contact.h"

const dbTableDescriptor& Contact::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<Contact>()
      // Searches look for a name or number anywhere in them.
      .field("name", &Contact::name, dbTextIndexed)
      .field("tel", &Contact::tel, dbTextIndexed)
      .table();
  return table;
}
