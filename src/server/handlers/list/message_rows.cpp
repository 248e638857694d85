/*
 * Writes one message-list row, with names resolved through the request's shared ReferredRows and
 * the text cut by firstLine.
 */
#include "server/handlers/list/message_rows.h"

#include "platform/big5.h"
#include "server/handlers/list/list_texts.h"
#include "shared/wire/list_rows.h"

std::string_view firstLine(std::string_view message) {
  // A line feed byte is never part of a two-byte Big5 character.
  const std::size_t lineFeed = message.find('\n');
  // Example: "Hi\r\nmore" gives "Hi\r\n", its first four bytes; a text with no line feed comes
  // back whole.
  return lineFeed == std::string_view::npos ? message : message.substr(0, lineFeed + 1);
}

void writeMessageRow(WWWconnection& con, oid_t oid, const EmpMsg& message, ReferredRows& referred) {
  // This text is converted once and shown as the receiver when the message's to reference is null.
  static const std::string everybody = big5("所有");
  writeListRow(con, MessageListRow{.oid = decimalText(oid),
                                   .transDate = message.transDate.stamp,
                                   .from = referred.name(message.from),
                                   .to = message.to.isNull() ? everybody : referred.name(message.to),
                                   .text = std::string(firstLine(message.message))});
}
