#pragma once

#include "platform/dao/Database.h"

#include <filesystem>
#include <string>

// The database password every database of the system has had. It is only the default of the
// setting that now holds the password; it is never logged or shown.
inline constexpr const char kDefaultDbPassword[] = "KelPum";

// The connection to one encrypted database file: a client's payroll database, or the login
// library's administration database. Opening a missing file creates it, encrypted with the
// database password, so that a new client starts with an empty database whose tables the
// record sets create. Can be opened and closed any number of times; the database object lives
// as long as the CDb, so record sets bound to it never point at a freed object.
class CDb {
public:
    CDb();
    virtual ~CDb();
    CDb(const CDb&) = delete;
    CDb& operator=(const CDb&) = delete;

    void SetDefaults();
    // The password for every later open or create; the program passes its setting at start.
    void SetPassword(std::string password);

    // TRUE at once when open (the path is then ignored). A non-empty path replaces the file.
    // An existing file is opened with the password; a missing one is created. Failures show
    // the error box.
    bool Open(const std::filesystem::path& path = {});
    // TRUE also when nothing was open; a failure keeps the object open.
    bool Close(bool showError);
    bool OpenDatabase(bool showError);
    bool CreateDatabase();

    bool IsOpen() const { return m_bOpen; }
    const std::filesystem::path& GetDbFile() const { return m_strDbFile; }
    platform::dao::Database& GetDatabase() { return m_Database; }

private:
    std::filesystem::path m_strDbFile;
    std::string m_strPassword;
    bool m_bOpen = false;
    platform::dao::Database m_Database;
};
