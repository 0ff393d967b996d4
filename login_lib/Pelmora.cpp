#include "login_lib/Pelmora.h"

#include "login_lib/CLoginDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/ChangeLogNote.h"
#include "login_lib/CMandantDlg.h"
#include "login_lib/CRsPassword.h"
#include "login_lib/CUserDlg.h"
#include "login_lib/PelmoraSettings.h"
#include "platform/ui/ModuleStateGuard.h"
#include "shared/db/CDb.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

using platform::ui::ModuleStateGuard;

namespace {

std::string text(const char* value) { return value ? std::string(value) : std::string(); }

// The caption of the library's message boxes under the caller's title.
std::string messageCaption(const char* title) { return text(title) + " - Meldung"; }

void cancelRecord(MandantRecord* record) {
    if (!record) return;
    std::memset(record, 0, sizeof(MandantRecord));
    record->Id = -1;
}

}  // namespace

extern "C" {

PELMORA_API int DoLoginDlg(const char* title, const char* dbFile, MandantRecord* record) {
    ModuleStateGuard guard(messageCaption(title));
    if (!ModuleStateGuard::CanShowDialogs()) {
        cancelRecord(record);
        return -1;
    }
    try {
        CLoginDlg dialog;
        dialog.m_strTitle = text(title);
        dialog.m_strDbFile = PelmoraSettings::instance().ResolveDatabase(text(dbFile));
        dialog.m_pMandantRecord = record;
        dialog.DoModal();
        return dialog.GetResult();
    } catch (...) {
        cancelRecord(record);
        return -1;
    }
}

PELMORA_API int GetMandant(int, int) { return 1; }

PELMORA_API int DoUserDlg(const char* title, const char* dbFile) {
    ModuleStateGuard guard(messageCaption(title));
    if (!ModuleStateGuard::CanShowDialogs()) return 1;
    try {
        CUserDlg dialog;
        dialog.m_strTitle = text(title);
        dialog.m_strDbFile = PelmoraSettings::instance().ResolveDatabase(text(dbFile));
        dialog.DoModal();
    } catch (...) {
        // Nothing to hand back: the users stay as the database holds them.
    }
    return 1;
}

PELMORA_API int IsPassword(const char* dbFile, const char* user, const char* password) {
    ModuleStateGuard guard(messageCaption("Pelmora"));
    try {
        const PelmoraSettings& settings = PelmoraSettings::instance();
        CDb db;
        if (!settings.OpenDatabase(db, settings.ResolveDatabase(text(dbFile)))) return 0;
        CRsPassword rs(db);
        if (!rs.CheckTable() || !rs.OpenTable() || !rs.FindByText("User", text(user), false)) return 0;
        return rs.IsPassword(text(password)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

PELMORA_API int DoMandantenDlg(const char* title, const char* dbFile, MandantRecord* record) {
    ModuleStateGuard guard(messageCaption(title));
    if (!ModuleStateGuard::CanShowDialogs()) return 1;
    try {
        CMandantDlg dialog;
        dialog.m_strTitle = text(title);
        dialog.m_strDbFile = PelmoraSettings::instance().ResolveDatabase(text(dbFile));
        dialog.m_nCurrent = record ? record->Id : -1;
        dialog.m_bEditOnly = false;
        dialog.m_pMandantRecord = record;
        dialog.DoModal();
    } catch (...) {
        // The record is written only after a successful save; it stays as it was.
    }
    return 1;
}

namespace {

// The administration database with the client table checked (its note columns added); false when
// it cannot be opened or checked.
bool OpenForNote(CDb& db, const char* dbFile) {
    const PelmoraSettings& settings = PelmoraSettings::instance();
    if (!settings.OpenDatabase(db, settings.ResolveDatabase(text(dbFile)))) return false;
    CRsMandant rs(db);
    return rs.CheckTable();
}

}  // namespace

PELMORA_API int ReadChangeLogNote(const char* dbFile, int mandant, long long* count, char* hash) {
    try {
        CDb db;
        if (!OpenForNote(db, dbFile)) return -1;
        const std::optional<pelmora::ChangeLogNote> note = pelmora::ReadChangeLogNote(db.GetDatabase(), mandant);
        if (!note) return 0;
        if (count) *count = note->count;
        if (hash) {
            const std::size_t n = std::min<std::size_t>(note->newestHash.size(), 64);
            std::memcpy(hash, note->newestHash.data(), n);
            hash[n] = '\0';
        }
        return 1;
    } catch (...) {
        return -1;
    }
}

PELMORA_API int KeepChangeLogNote(const char* dbFile, int mandant, int hasExpected, long long expectedCount,
                                  const char* expectedHash, long long count, const char* hash) {
    try {
        CDb db;
        if (!OpenForNote(db, dbFile)) return -1;
        std::optional<pelmora::ChangeLogNote> expected;
        if (hasExpected) expected = pelmora::ChangeLogNote{expectedCount, text(expectedHash)};
        return pelmora::KeepChangeLogNote(db.GetDatabase(), mandant, expected, {count, text(hash)}) ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

PELMORA_API int SetProgPath(const char* folder) {
    PelmoraSettings::instance().SetProgPath(text(folder));
    return 1;
}

PELMORA_API void SetDataPath(const char* folder) { PelmoraSettings::instance().SetDataPath(text(folder)); }

PELMORA_API void SetDbPassword(const char* password) {
    PelmoraSettings::instance().SetDbPassword(text(password));
}

PELMORA_API void SetInitialPassword(const char* password) {
    PelmoraSettings::instance().SetInitialPassword(text(password));
}

}  // extern "C"
