/*
 * Registers PrintPreviewSetup's three page-setting columns, with no oid, version or index, in a
 * descriptor built once on the first call.
 */
#include "shared/records/print_preview_setup.h"

const dbTableDescriptor& PrintPreviewSetup::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<PrintPreviewSetup>()
      .field("pageSize", &PrintPreviewSetup::pageSize)
      .field("pageHeight", &PrintPreviewSetup::pageHeight)
      .field("pageWidth", &PrintPreviewSetup::pageWidth)
      .table();
  return table;
}
