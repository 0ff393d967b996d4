#include "platform/dao/Transaction.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"

namespace platform::dao {

Transaction::Transaction(Database& db) : db_(db) { db_.beginTransaction(); }

Transaction::~Transaction() {
    if (!active_ || !db_.inTransaction()) return;
    try {
        db_.rollback();
    } catch (const DatabaseError&) {
        // Closing the connection rolls back as well; nothing more can be done here.
    }
}

void Transaction::commit() {
    db_.commit();
    active_ = false;
}

void Transaction::rollback() {
    active_ = false;
    db_.rollback();
}

}  // namespace platform::dao
