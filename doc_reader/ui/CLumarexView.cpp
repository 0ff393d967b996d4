#include "doc_reader/ui/CLumarexView.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/ui/QZWaitCursor.h"
#include "platform/text/CodePage.h"
#include "shared/CFileSystem.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

const QString kBlank = QStringLiteral("about:blank");

// Base font sizes in points of the zoom levels 0 (smallest) to 4 (largest).
constexpr std::array<int, CLumarexView::kZoomLevels> kZoomPointSizes = {7, 9, 11, 14, 18};

struct CommandText {
    CLumarexView::Command command;
    const char* text;
};
constexpr CommandText kCommandTexts[] = {
    {CLumarexView::Command::Back, "&Zurück"},
    {CLumarexView::Command::Forward, "&Vorwärts"},
    {CLumarexView::Command::Home, "&Startseite"},
    {CLumarexView::Command::Refresh, "&Aktualisieren"},
    {CLumarexView::Command::Stop, "Abbrechen"},
    {CLumarexView::Command::ZoomLargest, "&Sehr groß"},
    {CLumarexView::Command::ZoomLarger, "&Größer"},
    {CLumarexView::Command::ZoomMedium, "&Mittel"},
    {CLumarexView::Command::ZoomSmaller, "&Kleiner"},
    {CLumarexView::Command::ZoomSmallest, "Sehr k&lein"},
    {CLumarexView::Command::Copy, "&Kopieren"},
    {CLumarexView::Command::SelectAll, "&Alles auswählen "},
    {CLumarexView::Command::Print, "&Drucken"},
};

// The zoom commands by level.
constexpr std::array<CLumarexView::Command, CLumarexView::kZoomLevels> kZoomCommands = {
    CLumarexView::Command::ZoomSmallest, CLumarexView::Command::ZoomSmaller, CLumarexView::Command::ZoomMedium,
    CLumarexView::Command::ZoomLarger, CLumarexView::Command::ZoomLargest};

bool isBlank(const QString& location) { return location.compare(kBlank, Qt::CaseInsensitive) == 0; }

bool isExternal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// A name that can only be a file directly inside a folder.
bool isBareFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The file name a URL ends in: after its last "/" or "\", without fragment or query.
QString fileNameOf(const QUrl& url) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The bytes of a regular file; a link is not followed, so a planted one shows nothing.
bool readOwnFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool read = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (read) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return read;
}

QString notFoundPage(const QString& pageName) {
    const QString text = pageName.isEmpty()
                             ? QStringLiteral("Die gewünschte Seite ist in dieser Hilfe nicht vorhanden.")
                             : QStringLiteral("Die Seite „%1“ ist in dieser Hilfe nicht vorhanden.")
                                   .arg(pageName.toHtmlEscaped());
    return QStringLiteral("<html><head><title>Seite nicht gefunden</title></head><body>"
                          "<h1>Seite nicht gefunden</h1><p>%1</p></body></html>")
        .arg(text);
}

}  // namespace

CLumarexView::CLumarexView(QWidget* parent)
    : QTextBrowser(parent),
      m_privateFolder(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumarex-XXXXXX"))) {
    if (m_privateFolder->isValid()) {
        // Removed by the destructor, which never follows a link planted inside.
        m_privateFolder->setAutoRemove(false);
        const std::string root = m_privateFolder->path().toStdString();
        m_cacheFolder = CFileSystem::AppendPath(root, "fi");
        m_imagesFolder = CFileSystem::AppendPath(root, "Images");
        CFileSystem::CreateDirectory(m_cacheFolder);
        CFileSystem::CreateDirectory(m_imagesFolder);
        CFileSystem files;
        files.CopyFiles(CFileSystem::AppendPath(CQZHelpDb::GetProgramFolder(), "lmx/Images/*.*"), m_imagesFolder,
                        false, CFileSystem::Normal);
    }
    CreateActions();
}

CLumarexView::~CLumarexView() {
    if (!m_privateFolder->isValid()) return;
    CFileSystem files;
    files.RemoveFolder(m_cacheFolder, true);
    files.RemoveFolder(m_imagesFolder, true);
    files.RemoveFolder(m_privateFolder->path().toStdString(), true);
}

void CLumarexView::SetSiteNameSource(std::function<QString()> siteName) { m_siteName = std::move(siteName); }

void CLumarexView::SetPrinter(QPrinter* printer) { m_printer = printer; }

void CLumarexView::CreateActions() {
    for (const CommandText& command : kCommandTexts) {
        m_actions[command.command] = new QAction(QString::fromUtf8(command.text), this);
    }
    connect(GetAction(Command::Back), &QAction::triggered, this, &CLumarexView::GoBack);
    connect(GetAction(Command::Forward), &QAction::triggered, this, &CLumarexView::GoForward);
    connect(GetAction(Command::Home), &QAction::triggered, this, &CLumarexView::GoHome);
    connect(GetAction(Command::Refresh), &QAction::triggered, this, &CLumarexView::Refresh);
    connect(GetAction(Command::Stop), &QAction::triggered, this, &CLumarexView::Stop);
    connect(GetAction(Command::Copy), &QAction::triggered, this, &QTextEdit::copy);
    connect(GetAction(Command::SelectAll), &QAction::triggered, this, &QTextEdit::selectAll);
    connect(GetAction(Command::Print), &QAction::triggered, this, &CLumarexView::OnFilePrint);

    auto* zoomGroup = new QActionGroup(this);
    for (int level = 0; level < kZoomLevels; ++level) {
        QAction* action = GetAction(kZoomCommands[static_cast<std::size_t>(level)]);
        action->setCheckable(true);
        zoomGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, level] { SetZoomLevel(level); });
    }
    UpdateCommands();
}

QAction* CLumarexView::GetAction(Command command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CLumarexView::UpdateCommands() {
    const int position = m_document.GetPosition();
    GetAction(Command::Back)->setEnabled(position < m_document.GetHistoryCount() - 1);
    GetAction(Command::Forward)->setEnabled(position > 0);
    for (int level = 0; level < kZoomLevels; ++level) {
        GetAction(kZoomCommands[static_cast<std::size_t>(level)])->setChecked(level == m_zoomLevel);
    }
}

void CLumarexView::OnInitialUpdate() {
    GoHome();
    SetZoomLevel(2);
}

void CLumarexView::ShowPage(const QString& location) {
    if (isBlank(location)) {
        setSource(QUrl(kBlank));
        return;
    }
    QString pageName = location;
    const qsizetype anchor = pageName.lastIndexOf(QLatin1Char('#'));
    if (anchor >= 0) pageName.truncate(anchor);
    // The navigation extracts a page that is not cached yet, one attempt per page shown.
    setSource(isBareFileName(pageName) && !m_cacheFolder.empty() ? CacheUrlOf(pageName) : NotFoundUrl());
}

void CLumarexView::doSetSource(const QUrl& url, QTextDocument::ResourceType) {
    QUrl target;
    if (isBlank(url.toString())) {
        target = QUrl(kBlank);
    } else if (isExternal(url)) {
        QDesktopServices::openUrl(url);
        return;
    } else if (!url.isLocalFile() && !url.isRelative()) {
        return;  // no other kind of address is shown
    } else {
        const QString pageName = fileNameOf(url);
        if (!isBareFileName(pageName) || m_cacheFolder.empty()) {
            target = NotFoundUrl();
        } else {
            {
                QZWaitCursor wait;
                ExtractIfMissing(pageName);
            }
            target = CacheUrlOf(pageName);
            target.setFragment(url.fragment());
        }
    }
    QTextBrowser::doSetSource(target, QTextDocument::HtmlResource);
    OnNavigateComplete(target);
}

void CLumarexView::OnNavigateComplete(const QUrl& url) {
    m_document.AddHistory(documentTitle(), url.toString());
    m_document.SetTitle(m_siteName ? m_siteName() : QString());
    // The document's history is the only one: the browser's own would let keys move past it.
    clearHistory();
    UpdateCommands();
    emit navigateComplete(url);
}

void CLumarexView::ExtractIfMissing(const QString& pageName) {
    const std::string path = CachePathOf(pageName);
    if (CFileSystem::FileExists(path)) return;
    bool lossy = false;
    const std::string storedName = platform::fromUtf8(pageName.toStdString(), platform::CodePage::Windows1252, &lossy);
    if (lossy) return;  // no stored page can have this name
    std::string html;
    if (ExtractPage(storedName, html) && !html.empty()) CQZXmlDocument::SaveTextFile(path, html);
}

bool CLumarexView::ExtractPage(const std::string& pageName, std::string& html) {
    CQZHelpDb db;
    return db.Open(true) && db.ReadPage(pageName, html);
}

std::string CLumarexView::CachePathOf(const QString& pageName) const {
    return CFileSystem::AppendPath(m_cacheFolder, pageName.toStdString());
}

QUrl CLumarexView::CacheUrlOf(const QString& pageName) const {
    return QUrl::fromLocalFile(QString::fromStdString(CachePathOf(pageName)));
}

QUrl CLumarexView::NotFoundUrl() const {
    return QUrl::fromLocalFile(QString::fromStdString(m_cacheFolder) + QLatin1Char('/'));
}

QVariant CLumarexView::loadResource(int type, const QUrl& name) {
    // Every answer is a value: on an empty one the document would read the file itself.
    std::string bytes;
    const QString fileName = fileNameOf(name);
    if (type == QTextDocument::HtmlResource) {
        if (isBlank(name.toString())) return QStringLiteral("<html><body></body></html>");
        if (isBareFileName(fileName) && !m_cacheFolder.empty() && readOwnFile(CachePathOf(fileName), bytes) &&
            !bytes.empty()) {
            return QString::fromStdString(platform::toUtf8(bytes, platform::CodePage::Windows1252));
        }
        return notFoundPage(fileName);
    }
    if (type == QTextDocument::ImageResource) {
        QImage image;
        if (isBareFileName(fileName) && !m_imagesFolder.empty() &&
            readOwnFile(CFileSystem::AppendPath(m_imagesFolder, fileName.toStdString()), bytes)) {
            image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        }
        if (image.isNull()) {
            // A missing image must not leave Qt to load the name from anywhere else.
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }
    return QString();  // no style sheets or other resources
}

void CLumarexView::GoBack() {
    const int position = m_document.GetPosition() + 1;
    if (position >= m_document.GetHistoryCount()) return;
    m_document.SetPosition(position);
    setSource(QUrl(m_document.GetHistoryEntry(position)->GetUrl()));
}

void CLumarexView::GoForward() {
    const int position = m_document.GetPosition() - 1;
    if (position < 0) return;
    m_document.SetPosition(position);
    setSource(QUrl(m_document.GetHistoryEntry(position)->GetUrl()));
}

void CLumarexView::GoHome() {
    if (!m_cacheFolder.empty()) {
        CFileSystem files;
        files.DeleteFiles(CFileSystem::AppendPath(m_cacheFolder, "*.htm*"), CFileSystem::Normal);
    }
    setSource(QUrl(kBlank));
}

void CLumarexView::Refresh() { reload(); }

void CLumarexView::SetZoomLevel(int level) {
    m_zoomLevel = std::clamp(level, 0, kZoomLevels - 1);
    QFont base = font();
    base.setPointSize(kZoomPointSizes[static_cast<std::size_t>(m_zoomLevel)]);
    setFont(base);
    UpdateCommands();
}

void CLumarexView::OnFilePrint() {
    QPrinter* printer = m_printer;
    if (!printer) {
        if (!m_ownPrinter) m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = m_ownPrinter.get();
    }
    QPrintDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted) print(printer);
}

QMenu* CLumarexView::CreateContextMenu() {
    UpdateCommands();
    auto* menu = new QMenu(this);
    menu->addAction(GetAction(Command::Back));
    menu->addAction(GetAction(Command::Forward));
    menu->addSeparator();
    menu->addAction(GetAction(Command::Home));
    return menu;
}

void CLumarexView::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
    event->accept();
}
