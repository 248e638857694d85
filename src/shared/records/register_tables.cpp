#include "shared/records/register_tables.h"

#include "shared/records/records.h"

void registerRecordTables() {
  // Descriptors register themselves when first made; making each one here
  // fixes the set of tables before any database opens.
  Employee::dbDescriptor();
  ServerSetup::dbDescriptor();
  EmpMsg::dbDescriptor();
  Building::dbDescriptor();
  Category::dbDescriptor();
  Contact::dbDescriptor();
  Property::dbDescriptor();
  Event::dbDescriptor();
  History::dbDescriptor();
  Type::dbDescriptor();
  Direction::dbDescriptor();
  Detail::dbDescriptor();
  District::dbDescriptor();
  Rent::dbDescriptor();
  BackupRecord::dbDescriptor();
  PrintPreviewSetup::dbDescriptor();
  TolvarException::dbDescriptor();
}
