#include "doc_reader/ui/CLumarexView.h"

#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using Command = CLumarexView::Command;

namespace {

// Windows-1252 bytes of a page name, as the database is asked for it.
const std::string kUeberUns = "\xDC" "ber uns.htm";

std::string page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A view whose database reads are counted by page name. Pages of extraPages stand in for pages
// the sample database does not hold; every other name goes to the database.
class CountingView : public CLumarexView {
public:
    std::map<std::string, int> reads;
    std::map<std::string, std::string> extraPages;

    int totalReads() const {
        int total = 0;
        for (const auto& [name, count] : reads) total += count;
        return total;
    }

protected:
    bool ExtractPage(const std::string& pageName, std::string& html) override {
        ++reads[pageName];
        const auto extra = extraPages.find(pageName);
        if (extra == extraPages.end()) return CLumarexView::ExtractPage(pageName, html);
        html = extra->second;
        return true;
    }
};

// An item of a shown menu: its text (empty for a separator) and whether it can be chosen.
struct MenuItem {
    QString text;
    bool enabled;
    bool operator==(const MenuItem&) const = default;
};

void PrintTo(const MenuItem& item, std::ostream* out) {
    *out << '"' << item.text.toStdString() << "\" " << (item.enabled ? "enabled" : "disabled");
}

// Receives the addresses handed to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// A program folder with the sample help database and its images, and a started view on it.
class LumarexViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.install(HelpDbFolder::sampleDatabase());
        fs::copy(fs::path(LUMAREX_LMX_FOLDER) / "Images", folder.root() / "lmx" / "Images",
                 fs::copy_options::recursive);
        view = StartView();
    }

    std::unique_ptr<CountingView> StartView() {
        auto started = std::make_unique<CountingView>();
        started->resize(420, 140);
        started->show();
        started->OnInitialUpdate();
        return started;
    }

    static fs::path CacheOf(const CLumarexView& v) { return fs::path(v.GetCacheFolder()); }
    fs::path cache() const { return CacheOf(*view); }
    fs::path privateFolder() const { return cache().parent_path(); }

    std::set<std::string> cacheEntries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(cache())) names.insert(entry.path().filename());
        return names;
    }

    std::vector<QString> historyTitles() const {
        std::vector<QString> result;
        CLumarexDoc* doc = view->GetDocument();
        for (int i = 0; i < doc->GetHistoryCount(); ++i) result.push_back(doc->GetHistoryEntry(i)->GetLocationName());
        return result;
    }

    // Clicks the link to href in the shown page, as a user does.
    void ClickLink(const QString& href) {
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href) continue;
                QTextCursor cursor(view->document());
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                view->setTextCursor(cursor);
                view->ensureCursorVisible();
                const QPoint inside = view->cursorRect(cursor).center() + QPoint(2, 0);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inside);
                return;
            }
        }
        FAIL() << "no link to " << href.toStdString();
    }

    // The items of the menu a right click in the page brings up, read while it is open.
    std::vector<MenuItem> ShownContextMenu() {
        std::vector<MenuItem> items;
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (const QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    items.push_back({QString(), false});
                } else {
                    items.push_back({action->text(), action->isEnabled()});
                }
            }
            menu->close();
        });
        const QPoint inside = view->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view->viewport()->mapToGlobal(inside));
        QApplication::sendEvent(view->viewport(), &event);
        return items;
    }

    HelpDbFolder folder;
    platform::ui::ScriptedMessages messages;
    std::unique_ptr<CountingView> view;
};

}  // namespace

TEST_F(LumarexViewTest, StartsOnABlankPageAtMediumSizeWithOneHistoryEntry) {
    EXPECT_EQ(view->source(), QUrl("about:blank"));
    EXPECT_TRUE(view->toPlainText().isEmpty());
    for (Command zoom : {Command::ZoomSmallest, Command::ZoomSmaller, Command::ZoomMedium, Command::ZoomLarger,
                         Command::ZoomLargest}) {
        EXPECT_EQ(view->GetAction(zoom)->isChecked(), zoom == Command::ZoomMedium) << static_cast<int>(zoom);
    }
    EXPECT_EQ(view->GetAction(Command::ZoomMedium)->text(), "&Mittel");
    ASSERT_EQ(view->GetDocument()->GetHistoryCount(), 1);
    EXPECT_EQ(view->GetDocument()->GetHistoryEntry(0)->GetUrl(), "about:blank");
    EXPECT_FALSE(view->GetAction(Command::Back)->isEnabled());
    EXPECT_FALSE(view->GetAction(Command::Forward)->isEnabled());

    // The private folder: owner-only, an empty cache and the program's images.
    struct stat status {};
    ASSERT_EQ(::stat(privateFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u);
    EXPECT_TRUE(fs::equivalent(privateFolder().parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(cacheEntries().empty());
    EXPECT_EQ(readAll(fs::path(view->GetImagesFolder()) / "tarvenza_logo.png"),
              readAll(folder.root() / "lmx" / "Images" / "tarvenza_logo.png"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LumarexViewTest, ACachedPageIsReadAgainOnlyAfterHome) {
    view->ShowPage("Willkommen.htm");
    view->ShowPage("Willkommen.htm");
    view->Refresh();
    EXPECT_EQ(view->reads["Willkommen.htm"], 1);
    EXPECT_EQ(view->documentTitle(), "Willkommen");
    EXPECT_EQ(cacheEntries(), std::set<std::string>{"Willkommen.htm"});

    const int historyBefore = view->GetDocument()->GetHistoryCount();
    view->GetAction(Command::Home)->trigger();
    EXPECT_TRUE(cacheEntries().empty());
    EXPECT_EQ(view->source(), QUrl("about:blank"));
    EXPECT_EQ(view->GetDocument()->GetHistoryCount(), historyBefore);

    view->ShowPage("Willkommen.htm");
    EXPECT_EQ(view->reads["Willkommen.htm"], 2);
    EXPECT_TRUE(view->toPlainText().contains("Willkommen bei Tarvenza"));
}

TEST_F(LumarexViewTest, AboutBlankInAnyCaseTouchesNeitherCacheNorDatabase) {
    view->ShowPage("Willkommen.htm");
    for (const char* blank : {"About:Blank", "ABOUT:BLANK", "about:blank"}) {
        view->ShowPage("Willkommen.htm");
        view->ShowPage(blank);
        EXPECT_EQ(view->source(), QUrl("about:blank")) << blank;
        EXPECT_TRUE(view->toPlainText().isEmpty()) << blank;
        EXPECT_EQ(view->totalReads(), 1) << blank;
        EXPECT_EQ(cacheEntries(), std::set<std::string>{"Willkommen.htm"}) << blank;
    }
}

TEST_F(LumarexViewTest, ShowPageDropsTheAnchorAndShowsThePageFromItsTop) {
    view->ShowPage("Monatsabrechnung.htm#ablauf");
    EXPECT_EQ(cacheEntries(), std::set<std::string>{"Monatsabrechnung.htm"});
    EXPECT_EQ(view->reads["Monatsabrechnung.htm"], 1);
    EXPECT_EQ(view->documentTitle(), "Monatsabrechnung");
    EXPECT_TRUE(view->source().fragment().isEmpty());
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST_F(LumarexViewTest, ALinkToAnUncachedPageExtractsItAndShowsItAtTheAnchor) {
    view->ShowPage("Willkommen.htm");
    ClickLink("Monatsabrechnung.htm#ablauf");

    EXPECT_EQ(view->reads["Monatsabrechnung.htm"], 1);
    EXPECT_TRUE(fs::exists(cache() / "Monatsabrechnung.htm"));
    EXPECT_EQ(view->documentTitle(), "Monatsabrechnung");
    EXPECT_EQ(view->source().fragment(), "ablauf");
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    const CQZHistoryEntry* newest = view->GetDocument()->GetHistoryEntry(0);
    EXPECT_EQ(newest->GetLocationName(), "Monatsabrechnung");
    EXPECT_TRUE(newest->GetUrl().endsWith("/fi/Monatsabrechnung.htm#ablauf")) << newest->GetUrl().toStdString();
}

TEST_F(LumarexViewTest, APageWithUmlautsShowsIntactFromShowPageAndThroughALink) {
    const QString expected = QString::fromUtf8("Lohnverrechnung für kleine und mittlere Betriebe in Österreich");
    for (bool throughLink : {false, true}) {
        view = StartView();
        if (throughLink) {
            view->ShowPage("Willkommen.htm");
            ClickLink(QString::fromUtf8("Über uns.htm"));
        } else {
            view->ShowPage(QString::fromUtf8("Über uns.htm"));
        }
        EXPECT_EQ(view->reads[kUeberUns], 1) << throughLink;
        EXPECT_TRUE(fs::exists(cache() / u8"Über uns.htm")) << throughLink;  // the cache names files in UTF-8
        EXPECT_EQ(view->documentTitle(), QString::fromUtf8("Über uns")) << throughLink;
        EXPECT_TRUE(view->toPlainText().contains(expected)) << throughLink;
        EXPECT_EQ(view->GetDocument()->GetHistoryEntry(0)->GetLocationName(), QString::fromUtf8("Über uns"))
            << throughLink;
    }
}

TEST_F(LumarexViewTest, ImagesComeFromTheImagesFolderOnly) {
    const fs::path outside = privateFolder().parent_path() / ("lumarex_fremd_" + std::to_string(::getpid()) + ".png");
    QImage foreign(40, 30, QImage::Format_RGB32);
    foreign.fill(Qt::red);
    ASSERT_TRUE(foreign.save(QString::fromStdString(outside.string())));
    view->extraPages["Fremd.htm"] =
        page("Fremd", "<img src=\"" + outside.string() + "\"><img src=\"../../fehlt.png\">");

    view->ShowPage("Willkommen.htm");
    const QVariant logo = view->document()->resource(QTextDocument::ImageResource, QUrl("../Images/tarvenza_logo.png"));
    EXPECT_EQ(logo.value<QImage>(), QImage(QString::fromStdString((folder.root() / "lmx/Images/tarvenza_logo.png").string())));

    view->ShowPage("Fremd.htm");
    for (const QString& source : {QString::fromStdString(outside.string()), QString("../../fehlt.png")}) {
        const QVariant image = view->document()->resource(QTextDocument::ImageResource, QUrl(source));
        EXPECT_EQ(image.value<QImage>().size(), QSize(1, 1)) << source.toStdString();
    }
    fs::remove(outside);
}

TEST_F(LumarexViewTest, AMissingDatabaseIsReportedAtEachUncachedPage) {
    fs::remove(folder.databasePath());
    view->ShowPage("Willkommen.htm");
    view->ShowPage("Anmelden.htm");
    view->ShowPage("Willkommen.htm");
    const std::string message = "Database: " + folder.databasePath().string() + " does not exist.?";
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{message, message, message}));
    EXPECT_EQ(view->documentTitle(), "Seite nicht gefunden");
    EXPECT_TRUE(view->toPlainText().contains(QString::fromUtf8("Die Seite „Willkommen.htm“ ist in dieser Hilfe nicht vorhanden.")));
    EXPECT_TRUE(cacheEntries().empty());
}

TEST_F(LumarexViewTest, WebAndMailLinksGoToTheDesktopAndNothingElseLeavesTheView) {
    DesktopRecorder desktop;
    for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    view->ShowPage("Willkommen.htm");
    const QUrl shown = view->source();
    const int history = view->GetDocument()->GetHistoryCount();

    const std::vector<QUrl> external = {QUrl("https://example.org/lohn.htm"), QUrl("http://example.org/"),
                                        QUrl("mailto:hilfe@example.org")};
    for (const QUrl& url : external) view->setSource(url);
    view->setSource(QUrl("ftp://example.org/seite.htm"));
    view->setSource(QUrl("javascript:alert(1)"));

    for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(desktop.opened, external);
    EXPECT_EQ(view->source(), shown);
    EXPECT_EQ(view->GetDocument()->GetHistoryCount(), history);
    EXPECT_EQ(view->totalReads(), 1);
}

TEST_F(LumarexViewTest, BackGoesToTheNextOlderPageWithoutCuttingTheHistory) {
    for (const char* name : {"P1", "P2", "P3"}) view->extraPages[std::string(name) + ".htm"] = page(name, "<p>Text</p>");
    view->ShowPage("P1.htm");
    view->ShowPage("P2.htm");
    view->GoBack();
    EXPECT_EQ(view->documentTitle(), "P1");
    view->ShowPage("P3.htm");

    EXPECT_EQ(historyTitles(), (std::vector<QString>{"P3", "P2", "P1", ""}));
    EXPECT_EQ(view->GetDocument()->GetPosition(), 0);
    view->GetAction(Command::Back)->trigger();
    EXPECT_EQ(view->documentTitle(), "P2");
    EXPECT_EQ(view->GetDocument()->GetPosition(), 1);

    // Going back to a page deleted by Home extracts it again and still adds nothing.
    view->GoHome();
    EXPECT_EQ(view->GetDocument()->GetPosition(), 1);  // the blank page is already in the history
    view->GoBack();
    EXPECT_EQ(view->documentTitle(), "P1");
    EXPECT_EQ(view->reads["P1.htm"], 2);
    EXPECT_EQ(historyTitles(), (std::vector<QString>{"P3", "P2", "P1", ""}));
}

TEST_F(LumarexViewTest, BackAtTheOldestAndForwardAtTheNewestDoNothingAndAreDisabled) {
    view->extraPages["P1.htm"] = page("P1", "<p>Text</p>");
    view->ShowPage("P1.htm");

    struct Expected { bool back; bool forward; };
    auto check = [&](const char* where, Expected expected) {
        EXPECT_EQ(view->GetAction(Command::Back)->isEnabled(), expected.back) << where;
        EXPECT_EQ(view->GetAction(Command::Forward)->isEnabled(), expected.forward) << where;
        const std::vector<MenuItem> items = {{QString::fromUtf8("&Zurück"), expected.back},
                                             {QString::fromUtf8("&Vorwärts"), expected.forward},
                                             {"", false},
                                             {"&Startseite", true}};
        EXPECT_EQ(ShownContextMenu(), items) << where;
    };

    check("newest", {true, false});
    view->GoForward();
    EXPECT_EQ(view->documentTitle(), "P1");
    EXPECT_EQ(view->GetDocument()->GetPosition(), 0);

    view->GoBack();
    check("oldest", {false, true});
    view->GoBack();
    EXPECT_EQ(view->source(), QUrl("about:blank"));
    EXPECT_EQ(view->GetDocument()->GetPosition(), 1);

    // The browser's own history keys cannot step past the document's history.
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(view->source(), QUrl("about:blank"));
    EXPECT_EQ(view->GetDocument()->GetPosition(), 1);
}

TEST_F(LumarexViewTest, EachZoomCommandChecksItsItemAndSetsTheBaseFontSize) {
    const Command levels[] = {Command::ZoomSmallest, Command::ZoomSmaller, Command::ZoomMedium, Command::ZoomLarger,
                              Command::ZoomLargest};
    view->ShowPage("Willkommen.htm");
    int previousSize = 0;
    for (int level = 0; level < CLumarexView::kZoomLevels; ++level) {
        view->GetAction(levels[level])->trigger();
        EXPECT_EQ(view->GetZoomLevel(), level);
        for (int other = 0; other < CLumarexView::kZoomLevels; ++other) {
            EXPECT_EQ(view->GetAction(levels[other])->isChecked(), other == level) << level << ' ' << other;
        }
        const int size = view->document()->defaultFont().pointSize();
        EXPECT_GT(size, previousSize) << level;
        previousSize = size;
        view->ShowPage("Anmelden.htm");  // the size holds for the next page
        EXPECT_EQ(view->document()->defaultFont().pointSize(), size) << level;
        view->ShowPage("Willkommen.htm");
    }
}

TEST_F(LumarexViewTest, PageNamesAreConfinedToTheCacheFolder) {
    const fs::path canary = privateFolder() / "x.htm";
    std::ofstream(canary) << "KANARIENVOGEL";
    for (const char* name : {"x.htm", "b.htm", "passwd", "Willkommen.htm"}) view->extraPages[name] = page(name, "");
    const std::set<std::string> privateBefore = {"Images", "fi", "x.htm"};

    const char* const names[] = {"../x.htm", "/etc/passwd", "a/b.htm", "a\\b.htm", "..", ".", "../Willkommen.htm",
                                 "../x.htm#anker"};
    for (const char* name : names) {
        view->ShowPage(name);
        EXPECT_EQ(view->documentTitle(), "Seite nicht gefunden") << name;
        EXPECT_FALSE(view->toPlainText().contains("KANARIENVOGEL")) << name;
    }
    EXPECT_EQ(view->totalReads(), 0);
    EXPECT_TRUE(cacheEntries().empty());
    EXPECT_EQ(readAll(canary), "KANARIENVOGEL");
    std::set<std::string> privateAfter;
    for (const fs::directory_entry& entry : fs::directory_iterator(privateFolder())) privateAfter.insert(entry.path().filename());
    EXPECT_EQ(privateAfter, privateBefore);

    // A file URL elsewhere stands for the cache file of its name.
    view->setSource(QUrl::fromLocalFile(QString::fromStdString(canary.string())));
    EXPECT_EQ(view->documentTitle(), "x.htm");
    EXPECT_TRUE(fs::exists(cache() / "x.htm"));
    EXPECT_EQ(readAll(canary), "KANARIENVOGEL");
}

TEST_F(LumarexViewTest, ALinkPlantedInTheCacheIsNeitherShownNorFollowedOnRemoval) {
    const fs::path outside = fs::temp_directory_path() / ("lumarex_draussen_" + std::to_string(::getpid()));
    fs::create_directories(outside);
    std::ofstream(outside / "Geheim.htm") << "<html><head><title>Geheim</title></head><body>GEHEIM</body></html>";
    fs::create_directory_symlink(outside, cache() / "ordner");
    fs::create_symlink(outside / "Geheim.htm", cache() / "Geheim.htm");

    view->ShowPage("Geheim.htm");
    EXPECT_EQ(view->documentTitle(), "Seite nicht gefunden");
    const fs::path privateRoot = privateFolder();
    view.reset();

    EXPECT_FALSE(fs::exists(fs::symlink_status(privateRoot)));
    EXPECT_EQ(readAll(outside / "Geheim.htm"), "<html><head><title>Geheim</title></head><body>GEHEIM</body></html>");
    fs::remove_all(outside);
}

TEST_F(LumarexViewTest, TwoViewsKeepTheirPagesApart) {
    std::unique_ptr<CountingView> second = StartView();
    ASSERT_NE(second->GetCacheFolder(), view->GetCacheFolder());
    view->ShowPage("Willkommen.htm");
    second->ShowPage("Willkommen.htm");
    EXPECT_EQ(second->reads["Willkommen.htm"], 1);

    view.reset();
    EXPECT_TRUE(fs::exists(CacheOf(*second) / "Willkommen.htm"));
    second->ShowPage("Anmelden.htm");
    second->ShowPage("Willkommen.htm");
    EXPECT_EQ(second->reads["Willkommen.htm"], 1);
    EXPECT_TRUE(second->toPlainText().contains("Willkommen bei Tarvenza"));
}

TEST_F(LumarexViewTest, PrintsAPageWithItsUmlautsThroughThePrintDialog) {
    const std::string pdftotext = LUMAREX_PDFTOTEXT;
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path pdf = folder.root() / "seite.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    view->SetPrinter(&printer);
    view->ShowPage(QString::fromUtf8("Über uns.htm"));

    // The dialog is accepted as soon as it runs.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    view->GetAction(Command::Print)->trigger();
    ASSERT_TRUE(fs::exists(pdf));

    QProcess process;
    process.start(QString::fromStdString(pdftotext), {QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Über uns"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Österreich"))) << text.toStdString();
}

TEST_F(LumarexViewTest, SelectAllAndCopyPutThePageTextOnTheClipboard) {
    QApplication::clipboard()->clear();
    view->ShowPage(QString::fromUtf8("Über uns.htm"));
    view->GetAction(Command::Copy)->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());  // nothing selected yet
    view->GetAction(Command::SelectAll)->trigger();
    view->GetAction(Command::Copy)->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromUtf8("Betriebe in Österreich")));
}

TEST_F(LumarexViewTest, TheDocumentTitleIsTheSiteName) {
    view->SetSiteNameSource([] { return QString::fromUtf8("Tarvenza-Hilfe"); });
    view->ShowPage("Willkommen.htm");
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Tarvenza-Hilfe");
}

#include "CLumarexView_test.moc"
