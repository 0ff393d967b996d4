#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"

// Statements prepared once per connection and kept for the next call, for code that runs once
// per stored row (the change log's writers) or once per fill of a list. They are kept by the
// connection's number, never by the Database's address: a file opened again, even in the same
// Database, is a connection of its own and gets statements of its own. The statements of a
// connection closed since are dropped. Only on the user-interface thread, as the record sets.
class CachedStatements {
    // Never a name `slots`: Qt code includes this header, where that is a keyword.
    using Statements = std::vector<std::optional<platform::dao::Statement>>;

public:
    // The statement of `slot` on db, prepared from sql when it is not yet (or no longer) valid;
    // reset, with its bound values cleared. Throws DatabaseError.
    platform::dao::Statement& Get(platform::dao::Database& db, std::size_t slot, const std::string& sql) {
        Statements& kept = OfConnection(db.connectionNumber());
        if (kept.size() <= slot) kept.resize(slot + 1);
        std::optional<platform::dao::Statement>& s = kept[slot];
        if (!s || !s->isValid() || s->sql() != sql) {
            s.reset();
            s.emplace(db.prepare(sql));
        } else {
            s->reset();
            s->clearBindings();
        }
        return *s;
    }

    // How many connections statements are kept for.
    std::size_t KeptConnections() const { return m_byConnection.size(); }

private:
    Statements& OfConnection(std::uint64_t connection) {
        const auto found = m_byConnection.find(connection);
        if (found != m_byConnection.end()) return found->second;
        // A new connection: those whose statements were all finalized by their close are gone.
        std::erase_if(m_byConnection, [](const auto& entry) {
            return std::none_of(entry.second.begin(), entry.second.end(),
                                [](const auto& s) { return s && s->isValid(); });
        });
        return m_byConnection[connection];
    }

    std::map<std::uint64_t, Statements> m_byConnection;
};
