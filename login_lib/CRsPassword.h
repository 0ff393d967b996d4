#pragma once

#include "shared/db/CRs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The record set on table "Password" of the administration database: one row per user who may
// log in. The Password column holds the hash of the user's password; a value kept in the clear
// by an older database still counts until it is replaced. Lives while its dialog is open.
class CRsPassword : public CRs {
public:
    explicit CRsPassword(CDb& db);

    // Creates the table with the first user "QEL" (password: the setting, empty by default), whom
    // the administration log records as made; adds missing columns, and widens a Password column
    // too narrow for a hash. A first user who cannot be stored or logged leaves no table (told).
    bool CheckTable();
    bool OpenTable();
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    bool FindById(long id, bool showError);
    // The first row whose column equals the text (letter case aside), read into the buffer; the
    // text is bound, so any character is only data.
    bool FindByText(const std::string& column, const std::string& text, bool showError);
    // Reads each row in the order User, Id into the buffer and calls visit; stops at the end or
    // at the first row that cannot be read.
    void VisitSorted(const std::function<void()>& visit);

    // Puts the hash of a password into the buffer; FALSE (buffer unchanged) when it failed, which
    // the clerk is told here.
    bool SetPassword(std::string_view password);
    // Whether the typed password is the buffer's, letter case included.
    bool IsPassword(std::string_view typed) const;
    // Whether the buffer's password is still kept in the clear.
    bool IsClearText() const;
    // Replaces the buffer's clear-text password, just found to be `typed`, by its hash where the
    // file still holds it: one statement compares and writes, so that a password (or user) another
    // user changed meanwhile is never put back. FALSE when nothing was replaced: the hash failed
    // (told here), a database error (told here), or the row changed meanwhile (left as it is).
    bool ReplaceClearText(std::string_view typed);

    std::int32_t m_Id = 0;
    std::string m_User;
    std::string m_Password;

private:
    CDb& m_Db;

    bool ReadBuffer();
    bool WriteBuffer();
    bool IsPasswordColumnTooNarrow();
    bool WidenPasswordColumn();
    void DropNewTable();
};
