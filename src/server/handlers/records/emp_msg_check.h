#pragma once
// "EmpMsgCheck", asked through the get command by the client's timer: the
// number of messages new to an employee.
#include "db/reference.h"

class WWWconnection;

// Replies the number of messages sent later than the employee's
// messageDate (equal is not later) that are addressed to everybody or to
// the employee; -2 when there is no such employee or when it is not the
// employee logged in on the connection.
void checkNewMessages(oid_t employee, WWWconnection& con);
