#include "login_lib/CRsPassword.h"

#include "login_lib/AdminChangeLog.h"
#include "login_lib/AdminTableCheck.h"
#include "login_lib/PasswordHash.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/db/FieldDesc.h"
#include "shared/db/ShowDaoError.h"

#include <cstdlib>

namespace {

constexpr char kTable[] = "Password";
constexpr char kOldTable[] = "Password_alt";
// Room for an Argon2id hash string with its parameters.
constexpr int kPasswordSize = 128;

const FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbFixedField | dbAutoIncrField, 0},
    {0, "User", dbText, 15, dbVariableField, 1},
    {0, "Password", dbText, kPasswordSize, dbVariableField, 1},
    {-1, "", 0, 0, 0, 0},
};

}  // namespace

CRsPassword::CRsPassword(CDb& db) : CRs(db), m_Db(db) {}

bool CRsPassword::CheckTable() {
    const int checked = pelmora::checkAdminTable(*this, kTable, kFields);
    if (checked == 0) return false;
    if (checked == -1) return !IsPasswordColumnTooNarrow() || WidenPasswordColumn();

    // A new table: the first user, so that the first login can work. He is logged like every user
    // made later, in the transaction that adds him (before any login: under no user's name).
    if (!OpenTable()) return false;
    m_User = "QEL";
    if (!SetPassword(PelmoraSettings::instance().GetInitialPassword())) {
        DoClose(true);
        DropNewTable();
        return false;
    }
    bool added = false;
    try {
        platform::dao::Transaction transaction(m_Db.GetDatabase());
        if (AddRecord(true)) {
            namespace log = pelmora::admin_log;
            log::Append(m_Db.GetDatabase(), {log::kUser, "angelegt", m_User,
                                             {{log::kUser, "", m_User}, {log::kPasswordField, "", log::kPasswordChanged}}});
            transaction.commit();
            added = true;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    DoClose(true);
    if (!added) DropNewTable();
    return added;
}

// A table made without its first user would let nobody log in; without the table the next
// start makes it again with that user.
void CRsPassword::DropNewTable() {
    try {
        platform::dao::Database& db = m_Db.GetDatabase();
        db.execute("DROP INDEX IF EXISTS [" + platform::dao::indexObjectName(kTable, "Primary") + "]");
        db.execute("DROP TABLE IF EXISTS " + platform::dao::quotedName(kTable));
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}

bool CRsPassword::OpenTable() { return CRs::OpenTable(kTable, true); }

bool CRsPassword::ReadBuffer() {
    return GetFieldLong("Id", m_Id) && GetFieldText("User", m_User) && GetFieldText("Password", m_Password);
}

bool CRsPassword::WriteBuffer() { return SetFieldText("User", m_User) && SetFieldText("Password", m_Password); }

bool CRsPassword::AddRecord(bool showError) { return DoAddNew(showError) && WriteBuffer() && DoUpdate(showError); }

bool CRsPassword::UpdateRecord(bool showError) { return DoEdit(showError) && WriteBuffer() && DoUpdate(showError); }

bool CRsPassword::FindById(long id, bool showError) { return CRs::FindById(id, showError) && ReadBuffer(); }

bool CRsPassword::FindByText(const std::string& column, const std::string& text, bool showError) {
    return DoFindFirst({{column, platform::dao::Value(text)}}, showError) && ReadBuffer();
}

void CRsPassword::VisitSorted(const std::function<void()>& visit) {
    SetSort("User,Id");
    if (!DoMoveFirst(false)) return;
    do {
        if (!ReadBuffer()) return;
        visit();
    } while (DoMoveNext(false));
}

bool CRsPassword::SetPassword(std::string_view password) {
    std::optional<std::string> hash = pelmora::hashPassword(password);
    if (!hash) {
        platform::ui::showMessage(pelmora::kHashFailedText, platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    m_Password = std::move(*hash);
    return true;
}

bool CRsPassword::IsPassword(std::string_view typed) const { return pelmora::verifyPassword(m_Password, typed); }

bool CRsPassword::IsClearText() const { return !pelmora::isPasswordHash(m_Password); }

bool CRsPassword::ReplaceClearText(std::string_view typed) {
    const std::string clear = m_Password;
    if (!SetPassword(typed)) return false;
    try {
        platform::dao::Statement update = m_Db.GetDatabase().prepare(
            "UPDATE " + platform::dao::quotedName(kTable) + " SET Password = ? WHERE Id = ? AND Password = ?");
        update.bind(1, platform::dao::Value(m_Password));
        update.bind(2, platform::dao::Value(std::int64_t{m_Id}));
        update.bind(3, platform::dao::Value(clear));
        update.execute();
        if (m_Db.GetDatabase().changes() == 1) return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    m_Password = clear;
    return false;
}

bool CRsPassword::IsPasswordColumnTooNarrow() {
    try {
        platform::dao::Statement info =
            m_Db.GetDatabase().prepare("PRAGMA table_info(" + platform::dao::quotedName(kTable) + ")");
        while (info.step()) {
            if (info.columnText(info.columnIndex("name")) != "Password") continue;
            const std::string type = info.columnText(info.columnIndex("type"));
            const std::size_t open = type.find('(');
            return open != std::string::npos && std::atoi(type.c_str() + open + 1) < kPasswordSize;
        }
        return false;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
}

// SQLite cannot change a column's declared size, so the table is rebuilt under the same name
// with its rows and Ids, all or nothing.
bool CRsPassword::WidenPasswordColumn() {
    using platform::dao::quotedName;
    platform::dao::Database& db = m_Db.GetDatabase();
    try {
        db.execute("SAVEPOINT widen_password");
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    bool ok = false;
    try {
        db.execute("ALTER TABLE " + quotedName(kTable) + " RENAME TO " + quotedName(kOldTable));
        db.execute("DROP INDEX IF EXISTS [" + platform::dao::indexObjectName(kTable, "Primary") + "]");
        if (pelmora::checkAdminTable(*this, kTable, kFields) == 1) {
            db.execute("INSERT INTO " + quotedName(kTable) + " ([Id], [User], [Password]) " +
                       "SELECT [Id], [User], [Password] FROM " + quotedName(kOldTable));
            db.execute("DROP TABLE " + quotedName(kOldTable));
            ok = true;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    try {
        if (!ok) db.execute("ROLLBACK TO widen_password");
        db.execute("RELEASE widen_password");
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    return ok;
}
