#include "platform/dao/Transaction.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"

namespace platform::dao {

namespace {
// Savepoints of one name nest: RELEASE and ROLLBACK TO reach the innermost one, which is ours
// because scopes end in reverse order.
constexpr const char* kSavepoint = "SAVEPOINT tarv_nested";
constexpr const char* kRelease = "RELEASE SAVEPOINT tarv_nested";
constexpr const char* kRollbackTo = "ROLLBACK TO SAVEPOINT tarv_nested";
}  // namespace

Transaction::Transaction(Database& db) : db_(db), savepoint_(db.inTransaction()) {
    if (savepoint_) {
        db_.execute(kSavepoint);
    } else {
        db_.beginTransaction();
    }
}

Transaction::~Transaction() {
    if (!active_ || !db_.inTransaction()) return;
    try {
        rollback();
    } catch (const DatabaseError&) {
        // Closing the connection rolls back as well; nothing more can be done here.
    }
}

void Transaction::commit() {
    // A commit that fails leaves the scope active, so its end still rolls back.
    db_.execute(savepoint_ ? kRelease : "COMMIT");
    active_ = false;
    if (!savepoint_) db_.committed();
}

void Transaction::rollback() {
    active_ = false;
    if (!savepoint_) {
        db_.rollback();
        return;
    }
    // A failed statement may have ended the outer transaction already, and the savepoint with it.
    if (!db_.inTransaction()) return;
    db_.execute(kRollbackTo);
    db_.execute(kRelease);
}

}  // namespace platform::dao
