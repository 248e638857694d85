#pragma once
// The short lists that come whole: the five lookup tables and the employees,
// every row in id order, each as its own oid field, id and name.
#include "shared/protocol/connection.h"
#include "shared/records/records.h"

// Writes every row of the table T (a lookup table or Employee); no total.
template <class T>
void writeWholeList(WWWconnection& con);

extern template void writeWholeList<Category>(WWWconnection&);
extern template void writeWholeList<Type>(WWWconnection&);
extern template void writeWholeList<Direction>(WWWconnection&);
extern template void writeWholeList<Detail>(WWWconnection&);
extern template void writeWholeList<District>(WWWconnection&);
extern template void writeWholeList<Employee>(WWWconnection&);
