#pragma once

#include <filesystem>
#include <string>

class CDb;

// What the library keeps between calls: the program folder for the help file and the tax-office
// list, the data folder the administration and client databases lie in, and the two passwords
// the program hands over at start (the databases' password and the first user's password). Set
// through the exports; one object for the whole library, alive as long as the library is loaded.
// Passwords are never shown.
class PelmoraSettings {
public:
    static PelmoraSettings& instance();

    void SetProgPath(std::string folder) { m_strProgPath = std::move(folder); }
    const std::string& GetProgPath() const { return m_strProgPath; }
    // The help file of every dialog; an empty program folder gives "/tarvenz.chm".
    std::filesystem::path GetHelpFile() const;
    // The tax-office list "Param/fatab.txt" of the program folder.
    std::filesystem::path GetFinanzamtList() const;

    // Empty: the program's option "Datenpfad" decides.
    void SetDataPath(std::string folder) { m_strDataPath = std::move(folder); }
    // The data folder: the folder set here, else the program's option "Datenpfad", else the
    // program's data folder in the user's home (created when missing). A relative folder lies
    // under that default one: never the current folder.
    std::filesystem::path GetDataFolder() const;
    // A database name as the program passes it: a bare or relative name lies in the data folder.
    std::filesystem::path ResolveDatabase(const std::string& file) const;
    // The payroll database of a client: "Tarv%03ld.mdb" in the data folder.
    std::filesystem::path GetClientDatabase(long id) const;

    // Empty: the built-in password.
    void SetDbPassword(std::string password);
    void SetInitialPassword(std::string password) { m_strInitialPassword = std::move(password); }
    const std::string& GetInitialPassword() const { return m_strInitialPassword; }

    // Opens (or creates) an administration database with the databases' password.
    bool OpenDatabase(CDb& db, const std::filesystem::path& file) const;

    // Back to the state of a freshly loaded library.
    void Reset();

private:
    PelmoraSettings();

    std::string m_strProgPath;
    std::string m_strDataPath;
    std::string m_strDbPassword;
    std::string m_strInitialPassword;
};
