#include "shared/db/RowDiff.h"

#include <charconv>
#include <cmath>
#include <variant>

#include "platform/dao/Database.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/text/GermanFormat.h"

namespace row_diff {

using platform::dao::Value;

std::optional<Row> ReadRow(platform::dao::Database& db, std::string_view table, std::int64_t key,
                           std::string_view keyColumn) {
    platform::dao::Statement read = db.prepare("SELECT * FROM " + platform::dao::quotedName(table) + " WHERE " +
                                               platform::dao::quotedName(keyColumn) + " = ?");
    read.bind(1, Value(key));
    if (!read.step()) return std::nullopt;
    Row row;
    row.reserve(static_cast<std::size_t>(read.columnCount()));
    for (int c = 0; c < read.columnCount(); ++c) row.emplace_back(read.columnName(c), read.columnValue(c));
    return row;
}

namespace {

// The shortest text that reads back as the same double, with a decimal comma.
std::string ExactFraction(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    for (char& ch : text) {
        if (ch == '.') ch = ',';
    }
    return text;
}

std::string FractionText(double value) {
    if (!std::isfinite(value)) return ExactFraction(value);
    // Two places when the value has no more: an amount reads as the clerk typed it.
    std::string plain = platform::formatGermanNumber(value, 2, false);
    for (char& ch : plain) {
        if (ch == ',') ch = '.';
    }
    double back = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), back);
    if (ec == std::errc() && end == plain.data() + plain.size() && back == value) {
        return platform::formatGermanNumber(value, 2, true);
    }
    return ExactFraction(value);
}

std::optional<double> Number(const Value& v) {
    if (const auto* whole = std::get_if<std::int64_t>(&v)) return static_cast<double>(*whole);
    if (const auto* fraction = std::get_if<double>(&v)) return *fraction;
    return std::nullopt;
}

bool SameValue(const Value& a, const Value& b) {
    if (IsBlank(a) && IsBlank(b)) return true;
    const std::optional<double> x = Number(a), y = Number(b);
    if (x && y) return *x == *y;
    return ValueText(a) == ValueText(b);
}

}  // namespace

std::string ValueText(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const auto* fraction = std::get_if<double>(&value)) return FractionText(*fraction);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

bool IsBlank(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole == 0;
    if (const auto* fraction = std::get_if<double>(&value)) return *fraction == 0.0;
    return std::get<std::string>(value).empty();
}

const Value* Find(const Row& row, std::string_view column) {
    for (const auto& [name, value] : row) {
        if (name == column) return &value;
    }
    return nullptr;
}

std::vector<Change> ColumnsSet(const Row& row, const std::set<std::string>& ignore) {
    std::vector<Change> set;
    for (const auto& [column, value] : row) {
        if (ignore.count(column) != 0 || IsBlank(value)) continue;
        set.push_back({column, "", ValueText(value)});
    }
    return set;
}

std::vector<Change> ColumnsChanged(const Row& before, const Row& after, const std::set<std::string>& ignore) {
    std::vector<Change> changed;
    const Value none;
    for (const auto& [column, value] : after) {
        if (ignore.count(column) != 0) continue;
        const Value* old = Find(before, column);
        if (SameValue(old != nullptr ? *old : none, value)) continue;
        changed.push_back({column, old != nullptr ? ValueText(*old) : "", ValueText(value)});
    }
    return changed;
}

}  // namespace row_diff
