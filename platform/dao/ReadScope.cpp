#include "platform/dao/ReadScope.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"

namespace platform::dao {

ReadScope::ReadScope(Database& db) : db_(db), began_(!db.inTransaction()) {
    // Deferred: the read lock is taken by the first read, and no write lock at all.
    if (began_) db_.execute("BEGIN");
}

ReadScope::~ReadScope() {
    if (!began_ || !db_.inTransaction()) return;
    try {
        db_.rollback();
    } catch (const DatabaseError&) {
        // Closing the connection ends it as well; a read has nothing to keep.
    }
}

void ReadScope::commit() {
    if (!began_ || !db_.inTransaction()) return;
    db_.commit();
    began_ = false;
}

Rewound::Rewound(Statement& statement) : statement_(statement) { statement_.reset(); }

Rewound::~Rewound() {
    try {
        statement_.reset();
    } catch (const DatabaseError&) {
        // A statement whose connection went has nothing to put back.
    }
}

}  // namespace platform::dao
