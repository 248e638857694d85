#pragma once
// The list command: one request names a list (a table, or one of the derived
// lists "PropertyE", "PropertyHistory", "PropertyRent") with its parameters;
// the reply carries ready-to-show texts, every number formatted and every
// reference replaced by a name. The long lists come a page at a time after
// their total; the short ones whole. An unknown name gets the end marker alone.
class HandlerContext;
class WWWconnection;

// Reads the request, writes the reply into the connection's output and
// returns true: the connection stays open. The serve loop commits and sends.
bool handleList(WWWconnection& con, const HandlerContext& context);
