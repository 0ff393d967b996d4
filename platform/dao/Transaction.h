#pragma once

namespace platform::dao {

class Database;

// A transaction for the length of a scope: begun by the constructor, rolled back by the
// destructor unless commit() ran, so that a store that fails half-way leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& db_;
    bool active_ = true;
};

}  // namespace platform::dao
