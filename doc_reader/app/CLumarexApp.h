#pragma once

#include "doc_reader/help_core/CQZIndexEntryList.h"

#include <QString>

#include <memory>

class CMainFrame;
class QSettings;

// The reader program: the name of the help site (empty until the contents pane reads it), the
// index entries that the index pane loads and the index and search panes read, and the one main
// frame. One object for the program's life; the frame it makes lives until ExitInstance or the
// object's end. Arguments after Qt's own are not looked at: the reader opens no files.
class CLumarexApp {
public:
    static constexpr const char* kRegistryKey = "Ombrel Applications";
    static constexpr const char* kAppName = "Lumarex";
    // The group of the profile that holds the bar and pane layout.
    static constexpr const char* kRegistryBase = "Settings";

    CLumarexApp();
    ~CLumarexApp();
    CLumarexApp(const CLumarexApp&) = delete;
    CLumarexApp& operator=(const CLumarexApp&) = delete;

    // Names the program's profile, makes the main frame (its panes filled from the help
    // database, whose messages come first when it is missing) and shows it.
    void InitInstance();
    // Destroys the frame; its view removes its temporary folders.
    void ExitInstance();

    void SetSiteName(const QString& siteName) { m_siteName = siteName; }
    QString GetSiteName() const { return m_siteName; }
    CQZIndexEntryList& GetIndexEntries() { return m_indexEntries; }
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

    // The program's profile: an INI file under the organisation "Ombrel Applications".
    static std::unique_ptr<QSettings> OpenProfile();

private:
    QString m_siteName;
    CQZIndexEntryList m_indexEntries;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
