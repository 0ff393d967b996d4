#pragma once

#include "doc_reader/ui/CLumarexDoc.h"

#include <QTextBrowser>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QPrinter;
class QTemporaryDir;

// The reader's page view. A page is extracted from the help database into the page cache, a
// folder "fi" of this view's own owner-only temporary folder (the program's images are copied
// into "Images" beside it), and shown from there. Every navigation, from ShowPage, a link, Back,
// Forward or Refresh, passes doSetSource, which extracts a page that is not cached yet and, once
// the page is shown, enters it into the document's history.
//
// Page names and URLs are untrusted: a name is used only as a bare file name inside the cache,
// a file URL stands for the cache file of its name, and nothing outside the private folder is
// written or shown. Links to the web or to mail go to the desktop; nothing remote is loaded.
// The view lives as long as the frame; its destructor removes the private folder.
class CLumarexView : public QTextBrowser {
    Q_OBJECT
public:
    // The commands the view handles, by the numbers the menus and the toolbar use.
    enum class Command : int {
        Back = 32855,
        Forward = 32856,
        Home = 32857,
        Refresh = 32858,
        Stop = 32875,
        ZoomLargest = 32871,
        ZoomLarger = 32864,
        ZoomMedium = 32872,
        ZoomSmaller = 32873,
        ZoomSmallest = 32874,
        Copy = 57634,
        SelectAll = 57642,
        Print = 57607,
    };
    static constexpr int kZoomLevels = 5;

    explicit CLumarexView(QWidget* parent = nullptr);
    ~CLumarexView() override;

    CLumarexDoc* GetDocument() { return &m_document; }
    // Where the document's title comes from after each page: the help site's name.
    void SetSiteNameSource(std::function<QString()> siteName);
    // The frame's set-up printer; the view prints on a printer of its own until it has one.
    void SetPrinter(QPrinter* printer);

    // The first update, once the frame is complete: Home, then the medium text size.
    void OnInitialUpdate();

    // Shows the page of that file name (an anchor after "#" is dropped: the page shows from its
    // top); "about:blank" in any letter case shows the blank page.
    void ShowPage(const QString& location);

    void GoBack();
    void GoForward();
    // Empties the page cache and shows the blank page; the history stays.
    void GoHome();
    void Refresh();
    // Pages load at once, so there is never a loading to stop.
    void Stop() {}
    // 0 (smallest) to 4 (largest).
    void SetZoomLevel(int level);
    int GetZoomLevel() const { return m_zoomLevel; }
    // The print dialog on the printer, then the page.
    void OnFilePrint();

    // The action of a command, for the frame's menus and toolbar.
    QAction* GetAction(Command command) const;

    // The page cache and the images folder; empty when no private folder could be made.
    const std::string& GetCacheFolder() const { return m_cacheFolder; }
    const std::string& GetImagesFolder() const { return m_imagesFolder; }

signals:
    // A page, the blank one or the not-found page is shown and entered into the history.
    void navigateComplete(const QUrl& url);

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override;
    QVariant loadResource(int type, const QUrl& name) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Reads one page, by its Windows-1252 name, from the help database, which is opened for this
    // call only and shows its own message when it is missing.
    virtual bool ExtractPage(const std::string& pageName, std::string& html);

private:
    // Menu 162 with Back, Forward and Home enabled as they apply; the caller owns it.
    QMenu* CreateContextMenu();
    void CreateActions();
    void UpdateCommands();
    void OnNavigateComplete(const QUrl& url);
    // Writes the page into the cache unless it is there already.
    void ExtractIfMissing(const QString& pageName);
    std::string CachePathOf(const QString& pageName) const;
    QUrl CacheUrlOf(const QString& pageName) const;
    // Stands for every name that cannot be a cache file: the not-found page.
    QUrl NotFoundUrl() const;

    int m_zoomLevel = 0;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
    std::string m_cacheFolder;
    std::string m_imagesFolder;
    CLumarexDoc m_document;
    std::map<Command, QAction*> m_actions;
    std::function<QString()> m_siteName;
    QPrinter* m_printer = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
};
