#pragma once

#include "doc_reader/help_core/CQZSqlDatabase.h"

#include <string>
#include <string_view>

// The reader's help database "lmx/lumarex.lmx" in the program's data folder (beside the program
// in the build folder, share/tarvenza when installed): the contents XML, the index
// XML and the pages, each stored zlib-compressed. Callers make one on the stack for one task,
// Open it, read, and let it go, which closes the connection. Texts come back as the stored
// Windows-1252 bytes; page names are taken in the same code page.
class CQZHelpDb : public CQZSqlDatabase {
public:
    enum TableKind { Contents = 1, Index = 2, Source = 3 };

    CQZHelpDb() = default;
    ~CQZHelpDb() override;

    // True when the file exists, opens, and all three tables answer. With showErrors a missing
    // or unopenable file is reported in a message box; a missing table is not reported. A file
    // that is no database or is damaged, or whose contents or index document is damaged, is
    // reported with the database's error text, once a run for that file, whichever query of
    // this or a later object comes upon it first.
    bool Open(bool showErrors);
    bool HasTable(int kind);

    // False leaves the out text unchanged. A stored NULL or empty value reads as an empty text.
    bool ReadContentsXml(std::string& xml);
    bool ReadIndexXml(std::string& xml);
    bool ReadPage(const std::string& pageName, std::string& html);

    // The key under which a page is stored: trimmed, "-_ ." spelled b u s p, German letters
    // spelled out, "A" in front, then lower case.
    static std::string MakePageKey(std::string_view pageName);

    // The running program's data folder, with a trailing "/": the program's own folder in the
    // build folder, share/tarvenza of the installation.
    static std::string GetProgramFolder();
    // Test seam: makes GetProgramFolder return folder; an empty folder restores the real one.
    static void SetProgramFolder(const std::string& folder);

    const std::string& GetDataFolder() const { return m_dataFolder; }
    const std::string& GetDatabasePath() const { return m_databasePath; }
    const std::string& GetErrorText() const { return m_errorText; }

    // The format with the argument in place of its "%s" when the argument is not empty.
    static int ShowMessage(const std::string& format, const std::string& argument, unsigned style);

private:
    // The first row's column of a query, decompressed. With tellDamage a stored text that does
    // not decompress is reported as a damaged database is: the contents and the index are one
    // document each, without which a pane stays empty. A damaged page shows the view's page for
    // a page it cannot show.
    bool ReadCompressed(int code, CQZSqlResult* result, std::string_view column, std::string& text, bool tellDamage);
    // Reports a code that says the file is no database or is damaged, unless that was told already.
    void ReportDamage(int code, const std::string& errorText);

    bool m_showErrors = false;

    std::string m_errorText;
    std::string m_dataFolder;
    std::string m_databasePath;
};
