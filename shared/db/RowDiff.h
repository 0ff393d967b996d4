#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dao/Value.h"

namespace platform::dao {
class Database;
}

// A row as the file holds it and what changed between two such rows, for the change logs: read
// before and after a write inside the write's own transaction, they tell what the file holds,
// not what a form meant to write.
namespace row_diff {

// Each column's name and value, in the table's order.
using Row = std::vector<std::pair<std::string, platform::dao::Value>>;

// The row of `table` whose `keyColumn` holds `key`; nothing when the file holds none. Throws
// platform::dao::DatabaseError.
std::optional<Row> ReadRow(platform::dao::Database& db, std::string_view table, std::int64_t key,
                           std::string_view keyColumn = "Id");

// A value as a log keeps it: a whole number as it is, a fraction with a decimal comma (two
// places with dots between thousands where it has no more places, else every place it has, so
// that a changed rate is never rounded away), a text as it is, nothing as "".
std::string ValueText(const platform::dao::Value& value);

// Whether a column holds nothing a clerk set: no value, an empty text or zero.
bool IsBlank(const platform::dao::Value& value);

struct Change {
    std::string column, oldValue, newValue;
};

// The columns a new row was given (not blank), each with "" as its old value.
std::vector<Change> ColumnsSet(const Row& row, const std::set<std::string>& ignore);
// The columns whose value differs (nothing and zero count as the same, and so do a whole number
// and the same fraction), in the order of `after`.
std::vector<Change> ColumnsChanged(const Row& before, const Row& after, const std::set<std::string>& ignore);
// The value of a column of the row; nullptr when it has none of that name.
const platform::dao::Value* Find(const Row& row, std::string_view column);

}  // namespace row_diff
