#include "payroll_app/core/db/L16Log.h"

#include "payroll_app/core/db/ChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace l16_log {

void LogMade(platform::dao::Database& db, const std::string& user, const std::vector<Made>& made) {
    if (made.empty()) return;
    platform::dao::Transaction transaction(db);
    for (const Made& m : made) {
        change_log::Entry entry;
        entry.kind = kKind;
        entry.action = kMade;
        entry.adrId = m.adrId;
        entry.whose = m.whose;
        entry.jahr = m.year;
        change_log::Append(db, user, entry);
    }
    transaction.commit();
}

}  // namespace l16_log
