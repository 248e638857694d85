#pragma once
// Rules of Employee: login ids are unique; an employee who created or last
// changed a property, or created a sale deal, can't be deleted. Rent deals,
// events and messages don't keep an employee (their references may name a
// removed one). See rules.h for how handlers call them.
#include "db/reference.h"
#include "shared/records/employee.h"

bool checkInsertEmployee(const Employee& record);
bool checkUpdateEmployee(const Employee& record, dbReference<Employee> row);
bool checkDeleteEmployee(dbReference<Employee> row);
