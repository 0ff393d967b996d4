#pragma once

#include <QIcon>

// The two pictures of the employee lists (bitmap 643), drawn: 0 an employee in service, 1 one who
// has left.
QIcon EmployeeListImage(int image);
