#pragma once

#include "doc_reader/help_core/CQZSqlColumn.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns of one result, in the order they were added, found by position or by name without
// regard to case. Owns its columns. A name already in the set gets no second column.
class CQZSqlColumnSet {
public:
    CQZSqlColumnSet() = default;
    CQZSqlColumnSet(const CQZSqlColumnSet&) = delete;
    CQZSqlColumnSet& operator=(const CQZSqlColumnSet&) = delete;

    // False (and the column dropped) when the set already holds the name.
    bool Add(std::unique_ptr<CQZSqlColumn> column);

    CQZSqlColumn* FindByName(std::string_view name) const;
    CQZSqlColumn* At(std::size_t position) const;
    std::optional<std::size_t> PositionOf(std::string_view name) const;
    std::size_t GetCount() const { return m_names.size(); }

private:
    std::vector<std::string> m_names;  // upper-cased, in the order added
    std::map<std::string, std::unique_ptr<CQZSqlColumn>, std::less<>> m_columns;
};
