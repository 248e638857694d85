#pragma once
// Rules of EmpMsg: every change passes. The only guard on messages is the
// delete handler's check that the one asking is the sender. They exist so
// that handlers can treat every main table alike.
#include "shared/records/emp_msg.h"

inline bool checkInsertEmpMsg(const EmpMsg&) { return true; }
inline bool checkUpdateEmpMsg(const EmpMsg&) { return true; }
inline bool checkDeleteEmpMsg(const EmpMsg&) { return true; }
