#pragma once

#include <string>
#include <string_view>

// Table, column and index names are the only parts of a statement that cannot be bound. They come
// from the program's own lists; these helpers still refuse anything but a plain name.

namespace platform::dao {

// Letters, digits and '_', starting with a letter or '_', at most 64 characters, and not one of
// the engine's reserved "sqlite_" names.
bool isPlainName(std::string_view name);

// The name quoted for a statement; throws DatabaseError when it is not plain.
std::string quotedName(std::string_view name);

// Index names are database-wide in the engine but per table in the program: the stored name is
// "<table>.<index>".
std::string indexObjectName(std::string_view table, std::string_view index);

}  // namespace platform::dao
