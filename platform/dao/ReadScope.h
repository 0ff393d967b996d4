#pragma once

namespace platform::dao {

class Database;
class Statement;

// A read of several statements as of one moment: a transaction of the read's own that takes no
// write lock (so another user's store waits at most for the read, never for a lock it cannot
// get), begun unless the connection is in a transaction already, whose moment the read then
// shares. Ended by commit(); a scope left without it rolls back, which a read loses nothing by.
class ReadScope {
public:
    // Throws DatabaseError when the transaction cannot begin.
    explicit ReadScope(Database& db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    // Ends the read transaction this scope began; nothing when it began none. Throws
    // DatabaseError.
    void commit();

private:
    Database& db_;
    bool began_;
};

// Puts a kept statement back before its first row when made and again when its scope ends,
// however that ends, so that the statement holds no read of the file between its uses.
class Rewound {
public:
    explicit Rewound(Statement& statement);
    ~Rewound();
    Rewound(const Rewound&) = delete;
    Rewound& operator=(const Rewound&) = delete;

private:
    Statement& statement_;
};

}  // namespace platform::dao
