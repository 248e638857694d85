/*
 * Builds the server settings table's descriptor once, mapping each stored column name to its
 * member; every later call returns that same descriptor.
 */
#include "shared/records/server_setup.h"

const dbTableDescriptor& ServerSetup::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<ServerSetup>()
      .field("port", &ServerSetup::port)
      .field("autoStart", &ServerSetup::autoStart)
      .field("maxCount", &ServerSetup::maxCount)
      .field("maxClient", &ServerSetup::maxClient)
      .field("heading", &ServerSetup::heading)
      .field("dataVersion", &ServerSetup::dataVersion)
      .table();
  return table;
}
