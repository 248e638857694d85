#pragma once
// The message list ("EmpMsg"): one page of the messages that concern the
// asking employee, then the employees online. Listing also marks every
// message up to now as seen by that employee.
#include "server/handlers/session/handler_context.h"
#include "shared/protocol/connection.h"

// Reads the rest of the request and writes the whole reply, end marker
// included. Needs a write transaction (the employee's messageDate changes).
void writeMessageList(WWWconnection& con, const HandlerContext& context);
