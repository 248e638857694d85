/*
 * Builds, on first call, the descriptor of the failed-command log table, naming its five columns;
 * unlike Rent, it declares no storage index.
 */
#include "shared/records/tolvar_exception.h"

const dbTableDescriptor& TolvarException::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TolvarException>()
      .field("transDate", &TolvarException::transDate)
      .field("command", &TolvarException::command)
      .field("errBuf", &TolvarException::errBuf)
      .field("errMsg", &TolvarException::errMsg)
      .field("bodyLength", &TolvarException::bodyLength)
      .table();
  return table;
}
