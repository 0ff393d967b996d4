#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"

// Statements prepared once per connection and kept for the next call, for writers that run once
// per stored row (the change log's). A statement of a connection closed since is prepared again.
// Only on the user-interface thread, as the record sets.
class CachedStatements {
public:
    // The statement of `slot` on db, prepared from sql when it is not yet (or no longer) valid;
    // reset, with its bound values cleared. Throws DatabaseError.
    platform::dao::Statement& Get(platform::dao::Database& db, std::size_t slot, const std::string& sql) {
        std::vector<std::optional<platform::dao::Statement>>& slots = m_byDatabase[&db];
        if (slots.size() <= slot) slots.resize(slot + 1);
        std::optional<platform::dao::Statement>& s = slots[slot];
        if (!s || !s->isValid() || s->sql() != sql) {
            s.reset();
            s.emplace(db.prepare(sql));
        } else {
            s->reset();
            s->clearBindings();
        }
        return *s;
    }
private:
    std::map<platform::dao::Database*, std::vector<std::optional<platform::dao::Statement>>> m_byDatabase;
};
