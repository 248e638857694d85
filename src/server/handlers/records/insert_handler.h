#pragma once
// Command 6: insert a record. The request names its table by a text and
// carries the new record; besides the main tables it serves a property's
// contacts and events, a sale deal's contacts, and the sale and rent deals
// that record a deal on a property.
//
// Reply: the new row's oid, or -2 (refused by the table rule, or the owner
// does not exist), or -3 (the owning property's version moved on). A table
// name it does not serve is ignored: no reply, the connection stays open.
class WWWconnection;

bool handleInsert(WWWconnection& con);
