#pragma once

// The SQLCipher API, with the key functions switched on. Included by this folder's sources only.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
