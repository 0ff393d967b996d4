#include "shared/db/CDb.h"

#include "platform/dao/DatabaseError.h"
#include "shared/db/ShowDaoError.h"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;
using platform::dao::DatabaseError;

CDb::CDb() { SetDefaults(); }

CDb::~CDb() { Close(false); }

void CDb::SetDefaults() {
    m_strDbFile = "Db.mdb";
    m_strPassword = kDefaultDbPassword;
    m_bOpen = false;
}

void CDb::SetPassword(std::string password) { m_strPassword = std::move(password); }

bool CDb::Open(const fs::path& path) {
    if (m_bOpen) return true;
    if (!path.empty()) m_strDbFile = path;
    // Only a file that is really missing is created; one that cannot be opened (wrong password,
    // locked, damaged) is reported and left as it is.
    std::error_code ec;
    const bool missing = !fs::exists(m_strDbFile, ec) && !ec;
    m_bOpen = missing ? CreateDatabase() : OpenDatabase(true);
    return m_bOpen;
}

bool CDb::Close(bool showError) {
    if (m_bOpen) {
        try {
            m_Database.close();
        } catch (const DatabaseError& e) {
            if (showError) ShowDaoError(e);
            return false;
        }
    }
    m_bOpen = false;
    return true;
}

bool CDb::OpenDatabase(bool showError) {
    try {
        m_Database.open(m_strDbFile, m_strPassword);
        return true;
    } catch (const DatabaseError& e) {
        if (showError) ShowDaoError(e);
        return false;
    }
}

bool CDb::CreateDatabase() {
    try {
        m_Database.create(m_strDbFile, m_strPassword);
        return true;
    } catch (const DatabaseError& e) {
        ShowDaoError(e);
        return false;
    }
}
