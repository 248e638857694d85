/*
 * Serializes sale histories and rents. Both start with the property and creating-employee
 * references and the transaction date, and end with the price as a float. Between them a history
 * sends agent, liability, remark, buy, sell and book. A rent sends its two rent dates, then agent,
 * remark, buy, sell, book, info, contact and tel. Each reader mirrors its writer exactly, since
 * fields are read back purely in sequence.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

void writeHistory(const History& record, WWWconnection& con) {
  writeReference(record.property, con);
  writeReference(record.createEmployee, con);
  writeDate(record.transDate, con);
  writeText(record.agent, con);
  writeText(record.liability, con);
  writeText(record.remark, con);
  writeText(record.buy, con);
  writeText(record.sell, con);
  writeText(record.book, con);
  con.writeFloat(record.price);
}

void readHistory(History& record, WWWconnection& con) {
  // Reading into a copy keeps any field not sent, and replaces the record in one move at the end.
  History r = record;
  readReference(r.property, con);
  readReference(r.createEmployee, con);
  r.transDate = readDate(con);
  r.agent = readText(con);
  r.liability = readText(con);
  r.remark = readText(con);
  r.buy = readText(con);
  r.sell = readText(con);
  r.book = readText(con);
  r.price = con.readFloat();
  record = std::move(r);
}

void writeRent(const Rent& record, WWWconnection& con) {
  writeReference(record.property, con);
  writeReference(record.createEmployee, con);
  writeDate(record.transDate, con);
  // The rent period's two dates follow the transaction date, before any text.
  writeDate(record.rentFrom, con);
  writeDate(record.rentTo, con);
  writeText(record.agent, con);
  writeText(record.remark, con);
  writeText(record.buy, con);
  writeText(record.sell, con);
  writeText(record.book, con);
  writeText(record.info, con);
  writeText(record.contact, con);
  writeText(record.tel, con);
  con.writeFloat(record.price);
}

void readRent(Rent& record, WWWconnection& con) {
  Rent r = record;
  readReference(r.property, con);
  readReference(r.createEmployee, con);
  r.transDate = readDate(con);
  r.rentFrom = readDate(con);
  r.rentTo = readDate(con);
  r.agent = readText(con);
  r.remark = readText(con);
  r.buy = readText(con);
  r.sell = readText(con);
  r.book = readText(con);
  r.info = readText(con);
  r.contact = readText(con);
  r.tel = readText(con);
  r.price = con.readFloat();
  record = std::move(r);
}
