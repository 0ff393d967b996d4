#pragma once

#include "payroll_app/payroll_input/InputPageRules.h"

class CAdrRs;

// The master data of the employee in the record set's buffer, as a value the caller keeps.
EmployeeMasterData EmployeeRowOf(const CAdrRs& rs);
