#pragma once

namespace platform::dao {

class Database;

// A transaction for the length of a scope: begun by the constructor, rolled back by the
// destructor unless commit() ran, so that a store that fails half-way leaves nothing behind.
// Begun while the database is already in a transaction it is a savepoint within it: commit()
// keeps its changes for the outer transaction to commit, rollback() undoes only its own.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isSavepoint() const { return savepoint_; }

private:
    Database& db_;
    bool savepoint_ = false;
    bool active_ = true;
};

}  // namespace platform::dao
