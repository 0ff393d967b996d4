#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"

// Statements prepared once per connection and kept for the next call, for code that runs once
// per stored row (the change log's writers) or once per fill of a list. They are kept by the
// connection's number, never by the Database's address: a file opened again, even in the same
// Database, is a connection of its own and gets statements of its own. The statements of a
// connection closed since are dropped. Only on the user-interface thread, as the record sets.
class CachedStatements {
    // By slot, in nodes that stay where they are: a statement handed out stays valid while others
    // are prepared. (Never a name `slots`: Qt code includes this header, where that is a keyword.)
    using Statements = std::map<std::size_t, std::optional<platform::dao::Statement>>;

public:
    // The statement of `slot` on db, prepared from sql when it is not yet (or no longer) valid;
    // reset, with its bound values cleared. It stays where it is, and valid, until the connection
    // closes or its slot is asked for with another text. Throws DatabaseError.
    platform::dao::Statement& Get(platform::dao::Database& db, std::size_t slot, const std::string& sql) {
        std::optional<platform::dao::Statement>& s = OfConnection(db.connectionNumber())[slot];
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
                                [](const auto& kept) { return kept.second && kept.second->isValid(); });
        });
        return m_byConnection[connection];
    }

    std::map<std::uint64_t, Statements> m_byConnection;
};
