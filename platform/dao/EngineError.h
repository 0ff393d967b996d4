#pragma once

// Turns a failed engine call into a DatabaseError. Internal to this folder.

#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlCipher.h"

#include <string>

namespace platform::dao {

// The error of a failed call, with the connection's extended code and message (db may be null).
DatabaseError engineError(sqlite3* db, int rc, std::string context);

}  // namespace platform::dao
