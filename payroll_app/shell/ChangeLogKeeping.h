#pragma once

#include "payroll_app/core/db/ChangeLog.h"

// The notes of client `mandant` in the administration database "tzuser.mdb".
change_log::Notes AdminChangeLogNotes(int mandant);

