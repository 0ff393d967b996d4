#include "login_lib/ChangeLogNote.h"

#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"

using platform::dao::Value;

namespace pelmora {

std::optional<ChangeLogNote> ReadChangeLogNote(platform::dao::Database& admin, std::int32_t mandant) {
    platform::dao::Statement read = admin.prepare(std::string("SELECT ") + kNoteCountColumn + ", " + kNoteHashColumn +
                                                  " FROM Mandanten WHERE Id = ?");
    read.bind(1, Value(std::int64_t{mandant}));
    if (!read.step() || read.columnIsNull(0) || read.columnIsNull(1)) return std::nullopt;
    return ChangeLogNote{read.columnInt64(0), read.columnText(1)};
}

bool KeepChangeLogNote(platform::dao::Database& admin, std::int32_t mandant,
                       const std::optional<ChangeLogNote>& expected, const ChangeLogNote& now) {
    platform::dao::Transaction transaction(admin);
    if (ReadChangeLogNote(admin, mandant) != expected) return false;
    platform::dao::Statement write = admin.prepare(std::string("UPDATE Mandanten SET ") + kNoteCountColumn + " = ?, " +
                                                   kNoteHashColumn + " = ? WHERE Id = ?");
    write.bind(1, Value(now.count));
    write.bind(2, Value(now.newestHash));
    write.bind(3, Value(std::int64_t{mandant}));
    write.execute();
    if (admin.changes() != 1) return false;
    transaction.commit();
    return true;
}

}  // namespace pelmora
