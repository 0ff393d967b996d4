#pragma once

namespace platform::dao {
class DatabaseError;
}

// The one message box through which the database layer reports a failure: the description and
// code, and on request the extended details (operation, file, the engine's own text).
void ShowDaoError(const platform::dao::DatabaseError& error);
