#include "platform/dao/SecureDelete.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"

namespace platform::dao {

SecureDelete::SecureDelete(Database& db) : db_(db) {
    Statement read = db.prepare("PRAGMA secure_delete");
    wasOn_ = read.step() && read.columnInt64(0) != 0;
    read.reset();
    if (!wasOn_) db.execute("PRAGMA secure_delete = ON");
}

SecureDelete::~SecureDelete() {
    if (wasOn_) return;
    try {
        db_.execute("PRAGMA secure_delete = OFF");
    } catch (const DatabaseError&) {
        // The connection keeps overwriting; nothing is lost by that.
    }
}

}  // namespace platform::dao
