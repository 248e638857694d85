#pragma once
// A condition text sent by a client joins the server's query as a conjunct of
// its own: it is compiled apart, so whatever it holds (an "or", a stray
// parenthesis) can only narrow what the server selects, never widen it.
#include <string_view>

#include "db/query.h"

// Adds the client's text to the query. Clients of the deal and message lists
// start every criterion with " and "; that leading word joins the text to the
// server's part and is dropped here. A blank text adds nothing.
void addClientCondition(dbQuery& query, std::string_view text);
