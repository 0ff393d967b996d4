// The reader's main frame as the program makes it, through the application object, on the sample
// help database, with the program's profile in a temporary folder; driven as a user does.
#include "doc_reader/app/CMainFrame.h"

#include "doc_reader/app/CLumarexApp.h"
#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "doc_reader/ui/CLumarexFindDlg.h"
#include "doc_reader/ui/CLumarexView.h"
#include "doc_reader/ui/CQZContentsBar.h"
#include "doc_reader/ui/CQZFindComboButton.h"
#include "doc_reader/ui/CQZIndexBar.h"
#include "doc_reader/ui/CQZSearchBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

namespace fs = std::filesystem;
using platform::ui::ScriptedMessages;

namespace {

// A pane's number is also the number of the command that shows and hides it, so the same constant
// goes to both GetPane and GetCommand.
constexpr int kContents = CQZContentsBar::kPaneId;
constexpr int kIndex = CQZIndexBar::kPaneId;
constexpr int kSearch = CQZSearchBar::kPaneId;

// One line per item: its text and its command, submenus indented below their title, "-" for a
// separator.
void AddMenuLines(const QMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back(indent + "-");
        } else if (action->menu()) {
            lines.push_back(indent + action->text().toStdString());
            AddMenuLines(*action->menu(), indent + "  ", lines);
        } else {
            // The text is taken as set, mnemonic and key text included: "&Kopieren", a tab and
            // "Strg+C" with the number 57634 give "&Kopieren\tStrg+C 57634". An action that
            // carries no number would read 0.
            lines.push_back(indent + action->text().toStdString() + " " + std::to_string(action->data().toInt()));
        }
    }
}

std::vector<std::string> MenuLines(const QMenu& menu) {
    std::vector<std::string> lines;
    AddMenuLines(menu, "", lines);
    return lines;
}

std::vector<QString> TabTexts(const QTabBar& tabs) {
    std::vector<QString> texts;
    for (int i = 0; i < tabs.count(); ++i) texts.push_back(tabs.tabText(i));
    return texts;
}

// The tab bar of the frame that holds a tab of that text.
QTabBar* TabBarWith(const QMainWindow& frame, const QString& text) {
    // Qt makes the tab bars of tabbed docks itself and QMainWindow has no accessor for them, so
    // the bar is searched for among the frame's children by the text of a tab. Without such a tab,
    // as when the docks are not tabbed, the result is nullptr.
    for (QTabBar* tabs : frame.findChildren<QTabBar*>()) {
        const std::vector<QString> texts = TabTexts(*tabs);
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) return tabs;
    }
    return nullptr;
}

std::vector<QString> ListedPages(const CQZSearchBar& search) {
    std::vector<QString> pages;
    for (int i = 0; i < search.GetList()->topLevelItemCount(); ++i) {
        pages.push_back(search.GetList()->topLevelItem(i)->text(CQZSearchBar::kPageColumn));
    }
    return pages;
}

// The page file the view shows: the cache file's name, empty for anything else.
QString ShownPage(const CLumarexView& view) {
    const QUrl source = view.source();
    // A source that is not a local file comes back as its address, so the blank page reads
    // "about:blank". The empty string is left for a local file that lies outside the cache folder.
    if (!source.isLocalFile()) return source.toString();
    const fs::path file = fs::path(source.toLocalFile().toStdString());
    // Just the folder directly above the file counts: with the cache folder /tmp/c,
    // /tmp/c/Anmelden.htm gives "Anmelden.htm", while /tmp/c/x/Anmelden.htm gives an empty string.
    return file.parent_path() == fs::path(view.GetCacheFolder()) ? QString::fromStdString(file.filename()) : QString();
}

QToolButton* ButtonOf(const CMainFrame& frame, QAction* action) {
    return qobject_cast<QToolButton*>(frame.GetToolBar()->widgetForAction(action));
}

// Runs the action on the next modal dialog as soon as it is open, and closes it unless the
// action did. Fails when none opens within five seconds of event processing.
void WhenModalOpens(const std::function<void(QDialog&)>& action) {
    // A modal dialog keeps its caller waiting in an event loop of its own, so this function must
    // be called before the command is triggered. The timer then ticks inside that loop and reaches
    // the dialog from there. It has no parent and deletes itself after its last tick.
    auto* poll = new QTimer;
    poll->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, [poll, action, deadline] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no dialog yet and time left, the next tick 10 ms later looks again. Once the five
        // seconds are over, the null dialog goes on to the assertion below.
        if (!dialog && !deadline.hasExpired()) return;
        // Stopped before the action runs, since clicks and keys in the action can process events,
        // and a further tick would find the same dialog open and run the action a second time.
        poll->stop();
        poll->deleteLater();
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        action(*dialog);
        // The code that opened the dialog goes on only after it closes, so a dialog left open
        // would hang the test. An ASSERT that fails in the action leaves just the action and still
        // gets here.
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

// Sets the program search path while it lives.
class PathGuard {
public:
    explicit PathGuard(const QString& path) : m_old(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathGuard() { qputenv("PATH", m_old); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    QByteArray m_old;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsFolder.isValid());
        // Must come before the program is made in Start, so that the frame reads and writes its
        // layout in this folder. Both folders are members of the fixture, which is made anew for
        // each test, so changes to the layout or the database do not carry over.
        platform::ui::Profile::setStorageFolder(settingsFolder.path().toStdString());
        folder.install(HelpDbFolder::sampleDatabase());
    }

    void TearDown() override { app.reset(); }

    CMainFrame& Start() {
        // When a program already exists, the new one is constructed before the assignment destroys
        // the old one. A test that starts again has therefore called ExitInstance on the first
        // beforehand.
        app = std::make_unique<CLumarexApp>();
        app->InitInstance();
        CMainFrame& frame = *app->GetMainFrame();
        frame.activateWindow();
        // Shortcuts and focus need the active window. EXPECT is used because an ASSERT returns
        // without a value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        return frame;
    }

    // Closes the frame as the user does, then starts the program again.
    CMainFrame& Restart() {
        // The layout is written when the frame closes, so the exit command has to run before
        // ExitInstance. The frame still exists afterwards but is hidden, which shows that the
        // close took place.
        app->GetMainFrame()->GetCommand(CMainFrame::kAppExit)->trigger();
        EXPECT_FALSE(app->GetMainFrame()->isVisible());
        app->ExitInstance();
        return Start();
    }

    fs::path ProfileFile() const {
        return fs::path(settingsFolder.path().toStdString()) / "Ombrel Applications" / "Lumarex.ini";
    }

    QTemporaryDir settingsFolder;
    HelpDbFolder folder;
    ScriptedMessages messages;
    std::unique_ptr<CLumarexApp> app;
};

}  // namespace

TEST_F(FrameTest, StartsOnTheSampleSiteWithItsPanesDocked) {
    CMainFrame& frame = Start();
    EXPECT_EQ(frame.windowTitle(), "Tarvenza Hilfe - Lumarex");
    EXPECT_EQ(app->GetSiteName(), "Tarvenza Hilfe");
    EXPECT_EQ(frame.centralWidget(), frame.GetActiveView());
    EXPECT_EQ(frame.GetActiveView()->source(), QUrl("about:blank"));

    const CQZTreeCtrl* contents = frame.GetContentsBar()->GetTree();
    ASSERT_EQ(contents->topLevelItemCount(), 1);
    EXPECT_EQ(contents->topLevelItem(0)->text(0), "Tarvenza Hilfe");
    EXPECT_EQ(contents->topLevelItem(0)->child(0)->text(0), "Erste Schritte");
    ASSERT_GT(frame.GetIndexBar()->GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(frame.GetIndexBar()->GetTree()->topLevelItem(0)->text(0), "Anmeldung");
    EXPECT_TRUE(ListedPages(*frame.GetSearchBar()).empty());

    struct Pane {
        int id;
        QString caption;
        QWidget* body;
        Qt::DockWidgetArea area;
    };
    const Pane panes[] = {
        {kContents, "Inhalt", frame.GetContentsBar(), Qt::LeftDockWidgetArea},
        {kIndex, "Index", frame.GetIndexBar(), Qt::LeftDockWidgetArea},
        {kSearch, "Suchen", frame.GetSearchBar(), Qt::BottomDockWidgetArea},
    };
    for (const Pane& pane : panes) {
        QDockWidget* dock = frame.GetPane(pane.id);
        ASSERT_NE(dock, nullptr) << pane.id;
        EXPECT_EQ(dock->windowTitle(), pane.caption);
        EXPECT_EQ(dock->widget(), pane.body) << pane.id;
        EXPECT_EQ(frame.dockWidgetArea(dock), pane.area) << pane.id;
        EXPECT_FALSE(dock->isFloating()) << pane.id;
        EXPECT_FALSE(dock->windowIcon().pixmap(16, 16).isNull()) << pane.id;
        EXPECT_TRUE(frame.GetCommand(pane.id)->isChecked()) << pane.id;
    }
    // tabifiedDockWidgets leaves out the dock it is asked about, so the contents' own dock is
    // missing from the list and the index alone is expected.
    EXPECT_EQ(frame.tabifiedDockWidgets(frame.GetPane(kContents)), QList<QDockWidget*>{frame.GetPane(kIndex)});
    QTabBar* tabs = TabBarWith(frame, "Index");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(TabTexts(*tabs), (std::vector<QString>{"Inhalt", "Index"}));
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Inhalt");
    EXPECT_TRUE(frame.GetContentsBar()->isVisible());
    // A dock behind another tab is not hidden in Qt's sense, so isVisible could not tell it from
    // the front one. Its visible region, which is clipped to the frame, can.
    EXPECT_FALSE(frame.GetIndexBar()->visibleRegion().boundingRect().intersects(frame.rect()));

    const QLabel* ready = frame.statusBar()->findChild<QLabel*>();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->text(), "Bereit");
    EXPECT_TRUE(ready->isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FrameTest, MenusHoldTheMainMenuAndTheToolbarsMenu) {
    CMainFrame& frame = Start();
    // The menu bar is no QMenu, so its entries are hung into a scratch menu that MenuLines can
    // walk. Adding an action does not pass on its ownership, so the frame's menus outlive the
    // scratch menu.
    QMenu top;
    for (QAction* menu : frame.menuBar()->actions()) top.addAction(menu);
    const std::vector<std::string> toolbarsMenu = {"Standard Toolbar 59392", "-", "&Inhalt 32803", "Inde&x 32792",
                                                   "&Suchen 32804", "-", "&Anpassen... 32770"};
    std::vector<std::string> expected = {
        "&Datei",
        "  &Drucken\tStrg+P 57607",
        "  D&rucker einrichten... 57606",
        "  -",
        "  Sen&den... 57612",
        "  -",
        "  Be&enden 57665",
        "&Bearbeiten",
        "  &Suchen...\tStrg+F 57636",
        "  &Kopieren\tStrg+C 57634",
        "  -",
        "  &Alles auswählen \tStrg+A 57642",
        "&Ansicht",
        "  &Wechseln zu",
        "    &Zurück\tAlt+nach zurück 32855",
        "    &Vorwärts\tAlt+nach vor 32856",
        "    -",
        "    &Startseite\tAlt+Pos1 32857",
        "  Schrift&grad",
        "    &Sehr groß 32871",
        "    &Größer 32864",
        "    &Mittel 32872",
        "    &Kleiner 32873",
        "    Sehr k&lein 32874",
        "  -",
        "  &Toolbars",
    };
    for (const std::string& line : toolbarsMenu) expected.push_back("    " + line);
    for (const char* line : {"  &Statuszeile 59393", "  -", "  &Aktualisieren 32858"}) expected.push_back(line);
    EXPECT_EQ(MenuLines(top), expected);

    // A right click on the toolbar brings up the same items.
    std::vector<std::string> shown;
    // Set up before the click, so that it runs whether the popup menu holds the sender in a loop
    // of its own or returns at once and leaves the events to qWaitFor. The menu's lines are copied
    // before it is closed, and a copy that is not empty ends the waiting.
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = MenuLines(*menu);
            menu->close();
        }
    });
    QToolBar* toolBar = frame.GetToolBar();
    const QPoint inside = toolBar->rect().bottomRight() - QPoint(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, toolBar->mapToGlobal(inside));
    QApplication::sendEvent(toolBar, &click);
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.empty(); }, 2000));
    EXPECT_EQ(shown, toolbarsMenu);
}

TEST_F(FrameTest, AcceleratorsTriggerTheirCommands) {
    CMainFrame& frame = Start();
    CLumarexView* view = frame.GetActiveView();
    // History: Anmelden, Willkommen (shown), blank; so Back and Forward can both be chosen.
    view->ShowPage("Willkommen.htm");
    view->ShowPage("Anmelden.htm");
    view->GoBack();
    ASSERT_EQ(ShownPage(*view), "Willkommen.htm");

    struct Row {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
        const char* dialog;  // the modal dialog the command opens
        const char* shows;   // the page shown afterwards
    };
    // The rows run in this order on one view, and each starts on the page the row before left:
    // Alt+Right takes 32855 from Willkommen.htm back to about:blank, then Alt+Left takes 32856
    // forward to Willkommen.htm again. The last row leaves the view on the blank page.
    const Row rows[] = {
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, 32855, nullptr, "about:blank"},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, 32856, nullptr, "Willkommen.htm"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 57642, nullptr, "Willkommen.htm"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 57634, nullptr, "Willkommen.htm"},
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, 57636, "CLumarexFindDlg", "Willkommen.htm"},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, 57607, "QPrintDialog", "Willkommen.htm"},
        {"Alt+Home", Qt::Key_Home, Qt::AltModifier, 32857, nullptr, "about:blank"},
    };
    // Commands without a key are watched too, so a key that sets off a second action adds its
    // number to triggered and fails the comparison.
    const int commands[] = {57607, 57606, 57612, 57665, 57636, 57634, 57642, 32855, 32856, 32857,
                            32871, 32864, 32872, 32873, 32874, 59393, 32858, 32875, 59392, 32803,
                            32792, 32804, 32770};
    for (const Row& row : rows) {
        std::map<int, std::unique_ptr<QSignalSpy>> spies;
        for (int command : commands) {
            spies[command] = std::make_unique<QSignalSpy>(frame.GetCommand(command), &QAction::triggered);
        }
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame)) << row.keys;
        QString opened;
        // Arranged before the key is sent, since a dialog run modally holds keyClick until it
        // closes.
        if (row.dialog) WhenModalOpens([&opened](QDialog& dialog) { opened = dialog.metaObject()->className(); });
        // The keys are sent to the contents tree, which shows that they work while a pane and not
        // the page view has the focus.
        frame.GetContentsBar()->GetTree()->setFocus();
        QTest::keyClick(frame.GetContentsBar()->GetTree(), row.key, row.modifiers);

        std::vector<int> triggered;
        for (const auto& [command, spy] : spies) {
            if (!spy->isEmpty()) triggered.push_back(command);
        }
        EXPECT_EQ(triggered, std::vector<int>{row.command}) << row.keys;
        EXPECT_EQ(opened, row.dialog ? row.dialog : "") << row.keys;
        EXPECT_EQ(ShownPage(*view), row.shows) << row.keys;
    }
}

TEST_F(FrameTest, TheToolbarShowsItsButtonsInOrderWithImagesAndTexts) {
    CMainFrame& frame = Start();
    QToolBar* toolBar = frame.GetToolBar();
    EXPECT_EQ(toolBar->windowTitle(), "Standard");
    EXPECT_EQ(toolBar->iconSize(), QSize(23, 23));
    EXPECT_EQ(frame.toolBarArea(toolBar), Qt::TopToolBarArea);

    std::vector<int> order;
    // Separators carry no command and stand as 0, so the groups are checked along with the order.
    // The search box counts like a button, with the number 32876 just before the third separator.
    for (const QAction* action : toolBar->actions()) order.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(order, (std::vector<int>{32855, 32856, 0, 32875, 32858, 32857, 0, 57636, 32876, 0, 32854, 57607, 32877,
                                       32770}));

    struct Button {
        int command;
        QString text;
        bool textShown;
        bool enabled;
    };
    // The state right after the start, when the history holds just the blank page: neither
    // "Zurück" nor "Vorwärts" can be chosen. "Favoriten" is disabled as well.
    const Button buttons[] = {
        {32855, "Zurück", true, false},     {32856, "Vorwärts", true, false},     {32875, "Abbrechen", false, true},
        {32858, "Aktualisieren", false, true}, {32857, "Startseite", false, true}, {57636, "Suchen", true, true},
        {32854, "Favoriten", true, false},  {57607, "Drucken", false, true},
    };
    for (const Button& button : buttons) {
        QAction* action = frame.GetCommand(button.command);
        QToolButton* tool = ButtonOf(frame, action);
        ASSERT_NE(tool, nullptr) << button.command;
        EXPECT_EQ(tool->text(), button.text) << button.command;
        EXPECT_EQ(tool->toolButtonStyle(), button.textShown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly)
            << button.command;
        EXPECT_EQ(tool->isEnabled(), button.enabled) << button.command;
        EXPECT_EQ(tool->height(), 30) << button.command;
        // A button with text is as wide as its font makes it, so it is just checked to be wider
        // than the 36 pixels of a button with an image alone.
        if (button.textShown) {
            EXPECT_GT(tool->width(), 36) << button.command;
        } else {
            EXPECT_EQ(tool->size(), QSize(36, 30)) << button.command;
        }
        // Its own image on the toolbar and a smaller one in the menus.
        const QList<QSize> sizes = action->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(23, 23)) && sizes.contains(QSize(16, 16))) << button.command;
    }

    EXPECT_TRUE(frame.GetSearchBox()->isVisible());
    EXPECT_EQ(frame.GetSearchBox()->width(), 230);
    EXPECT_TRUE(frame.GetSearchBox()->isEditable());
    QToolButton* textSize = ButtonOf(frame, frame.GetToolbarAction(CMainFrame::kTextSize));
    ASSERT_TRUE(textSize && textSize->defaultAction()->menu());
    EXPECT_EQ(textSize->toolTip(), "Schriftgrad");
    EXPECT_EQ(textSize->popupMode(), QToolButton::InstantPopup);
    QMenu* textSizes = textSize->defaultAction()->menu();
    EXPECT_EQ(MenuLines(*textSizes), (std::vector<std::string>{"&Sehr groß 32871", "&Größer 32864",
                                                                      "&Mittel 32872", "&Kleiner 32873",
                                                                      "Sehr k&lein 32874"}));
    // The text sizes are the view's: checked at its level, and chosen here they set it.
    EXPECT_TRUE(frame.GetCommand(32872)->isChecked());
    textSizes->actions().at(0)->trigger();
    EXPECT_EQ(frame.GetActiveView()->GetZoomLevel(), 4);
    EXPECT_TRUE(frame.GetCommand(32871)->isChecked());
    EXPECT_FALSE(frame.GetCommand(32872)->isChecked());
}

TEST_F(FrameTest, CustomizingHidesButtonsAndTheResetBringsBackTheBoxAndTheTextSizeButton) {
    CMainFrame& frame = Start();
    // Found by its place at the end of the toolbar. It shares the number 32770 with "&Anpassen..."
    // of the menus and has no row in the dialog, so it cannot be taken off there.
    QToolButton* customize = ButtonOf(frame, frame.GetToolBar()->actions().constLast());
    ASSERT_NE(customize, nullptr);
    EXPECT_EQ(customize->text(), "Customize...");

    // Runs in the dialog's own event loop while the click below is still waiting, so the frame can
    // be checked with the dialog open. A failed ASSERT leaves just this function, not the test.
    WhenModalOpens([&frame](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Anpassen");
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        std::vector<QString> texts;
        for (int row = 0; row < list->count(); ++row) {
            texts.push_back(list->item(row)->text());
            EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
        }
        EXPECT_EQ(texts, (std::vector<QString>{"Zurück", "Vorwärts", "Abbrechen", "Aktualisieren", "Startseite",
                                               "Suchen", "Suchfeld", "Favoriten", "Drucken", "Schriftgrad"}));
        // The user unticks the search box, "Favoriten" and "Schriftgrad".
        list->setFocus();
        // Rows count from 0 in the list above: 6 is "Suchfeld", 7 is "Favoriten" and 9 is
        // "Schriftgrad". The space key toggles the tick of the current row, and the toolbar
        // changes at once, before the dialog closes.
        for (int row : {6, 7, 9}) {
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key_Space);
        }
        EXPECT_FALSE(frame.GetSearchBox()->isVisible());
        EXPECT_FALSE(frame.IsButtonShown(CMainFrame::kTextSize));
        EXPECT_FALSE(frame.GetToolBar()->actions().contains(frame.GetToolbarAction(CMainFrame::kTextSize)));
        std::vector<int> order;
        for (const QAction* action : frame.GetToolBar()->actions()) {
            order.push_back(action->isSeparator() ? 0 : action->data().toInt());
        }
        // The full order without 32876, 32854 and 32877. The three separators stay where they
        // were, and 32770 remains the last.
        EXPECT_EQ(order, (std::vector<int>{32855, 32856, 0, 32875, 32858, 32857, 0, 57636, 0, 57607, 32770}));

        QPushButton* reset = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "Zurücksetzen") reset = button;
        }
        ASSERT_NE(reset, nullptr);
        QTest::mouseClick(reset, Qt::LeftButton);
        for (int row = 0; row < list->count(); ++row) EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
    });
    QTest::mouseClick(customize, Qt::LeftButton);
    // The toolbar lays out the buttons put back once events are processed.
    QCoreApplication::processEvents();

    EXPECT_TRUE(frame.GetSearchBox()->isVisible());
    EXPECT_EQ(frame.GetSearchBox()->width(), 230);
    QToolButton* textSize = ButtonOf(frame, frame.GetToolbarAction(CMainFrame::kTextSize));
    ASSERT_TRUE(textSize && textSize->isVisible());
    ASSERT_NE(textSize->defaultAction()->menu(), nullptr);
    EXPECT_EQ(textSize->defaultAction()->menu()->actions().size(), 5);
    QToolButton* favorites = ButtonOf(frame, frame.GetCommand(CMainFrame::kFavorites));
    // The reset brings back the button's place, not its availability: "Favoriten" is as disabled
    // as it was at the start.
    ASSERT_TRUE(favorites && favorites->isVisible());
    EXPECT_FALSE(favorites->isEnabled());
    EXPECT_EQ(favorites->text(), "Favoriten");

    // The box still searches after the reset.
    frame.GetSearchBox()->setFocus();
    QTest::keyClicks(frame.GetSearchBox(), "finanzamt");
    QTest::keyClick(frame.GetSearchBox(), Qt::Key_Return);
    EXPECT_EQ(ListedPages(*frame.GetSearchBar()), (std::vector<QString>{"Mandanten anlegen.htm", "Lohnzettel_L16.htm"}));
}

TEST_F(FrameTest, BarsAndPanesHideAndShowWithTheirCheckMarks) {
    CMainFrame& frame = Start();
    struct Row {
        int command;
        QWidget* bar;
    };
    const Row rows[] = {
        {kContents, frame.GetPane(kContents)}, {kIndex, frame.GetPane(kIndex)},
        {kSearch, frame.GetPane(kSearch)},     {CMainFrame::kToolbar, frame.GetToolBar()},
        {CMainFrame::kStatusBar, frame.statusBar()},
    };
    for (const Row& row : rows) {
        QAction* command = frame.GetCommand(row.command);
        ASSERT_TRUE(command->isCheckable()) << row.command;
        EXPECT_TRUE(command->isChecked()) << row.command;
        command->trigger();
        // isVisibleTo asks whether the bar would show with the frame, so the index dock counts as
        // shown even while it lies behind the contents.
        EXPECT_FALSE(row.bar->isVisibleTo(&frame)) << row.command;
        EXPECT_FALSE(command->isChecked()) << row.command;
        command->trigger();
        EXPECT_TRUE(row.bar->isVisibleTo(&frame)) << row.command;
        EXPECT_TRUE(command->isChecked()) << row.command;
    }

    // The contents keep their tree, and come back in front of the index.
    CQZTreeCtrl* tree = frame.GetContentsBar()->GetTree();
    // An expanded chapter and a chosen page are set as marks: if hiding the pane rebuilt the tree,
    // the pointers, the expansion and the current item compared below would differ.
    QTreeWidgetItem* chapter = tree->topLevelItem(0)->child(1);
    chapter->setExpanded(true);
    tree->setCurrentItem(chapter->child(0));
    QTabBar* tabs = TabBarWith(frame, "Index");
    ASSERT_NE(tabs, nullptr);
    // Tab 1 is "Index", so the contents are behind it when they are hidden. That makes their
    // return to the front a result of showing them and not of the earlier state.
    tabs->setCurrentIndex(1);
    frame.GetCommand(kContents)->trigger();
    EXPECT_FALSE(frame.GetPane(kContents)->isVisible());
    frame.GetCommand(kContents)->trigger();
    EXPECT_TRUE(frame.GetContentsBar()->isVisible());
    // With one dock left Qt has nothing to tab, and it may use another tab bar when the second
    // comes back, so the bar is looked up anew.
    tabs = TabBarWith(frame, "Index");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Inhalt");
    EXPECT_EQ(frame.GetContentsBar()->GetTree(), tree);
    EXPECT_EQ(tree->topLevelItem(0)->child(1), chapter);
    EXPECT_TRUE(chapter->isExpanded());
    EXPECT_EQ(tree->currentItem(), chapter->child(0));
    EXPECT_EQ(tree->currentItem()->text(0), "Monatsabrechnung");

    // A pane closed by its own button loses its check mark.
    frame.GetPane(kSearch)->close();
    EXPECT_FALSE(frame.GetCommand(kSearch)->isChecked());
}

TEST_F(FrameTest, AMissingDatabaseLeavesEveryPaneEmpty) {
    fs::remove(folder.databasePath());
    CMainFrame& frame = Start();
    // Once for the contents, once for the index.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, messages.shown()[1].text);
    EXPECT_NE(messages.shown()[0].text.find("lumarex.lmx"), std::string::npos) << messages.shown()[0].text;
    // Without a site name the caption is the program's name alone, in place of "Tarvenza Hilfe -
    // Lumarex".
    EXPECT_EQ(frame.windowTitle(), "Lumarex");
    EXPECT_EQ(frame.GetContentsBar()->GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(frame.GetIndexBar()->GetTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(ListedPages(*frame.GetSearchBar()).empty());

    frame.GetSearchBox()->setFocus();
    QTest::keyClicks(frame.GetSearchBox(), "lohn");
    QTest::keyClick(frame.GetSearchBox(), Qt::Key_Return);
    EXPECT_TRUE(ListedPages(*frame.GetSearchBar()).empty());
    // Still the two messages from the start: a search without a database finds nothing and reports
    // nothing more.
    EXPECT_EQ(messages.shown().size(), 2u);

    // The path is taken while the view can still be asked. The folder above the cache folder
    // exists even without a database, and ExitInstance removes it with what it holds.
    const fs::path privateFolder = fs::path(frame.GetActiveView()->GetCacheFolder()).parent_path();
    ASSERT_TRUE(fs::is_directory(privateFolder));
    app->ExitInstance();
    EXPECT_FALSE(fs::exists(privateFolder));
}

// A damaged database is told once at the start with the database's own text, though the contents,
// the index and the view each open it; a search after that tells it no more.
TEST_F(FrameTest, ADamagedDatabaseIsToldOnce) {
    std::string bytes;
    {
        std::ifstream in(HelpDbFolder::sampleDatabase(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The front half keeps the file's header, so SQLite still takes it for a database and fails on
    // its contents with its "malformed" text. The sample itself is read and left unchanged.
    folder.writeDatabaseBytes(std::string_view(bytes).substr(0, bytes.size() / 2));
    CMainFrame& frame = Start();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"database disk image is malformed"});

    frame.GetSearchBox()->setFocus();
    QTest::keyClicks(frame.GetSearchBox(), "lohn");
    QTest::keyClick(frame.GetSearchBox(), Qt::Key_Return);
    EXPECT_EQ(messages.shown().size(), 1u);
    app->ExitInstance();
}

TEST_F(FrameTest, TheLayoutIsKeptInTheProfileForTheNextStart) {
    struct Row {
        const char* change;
        std::function<void(CMainFrame&)> make;
        std::function<bool(const CMainFrame&)> kept;
    };
    const Row rows[] = {
        {"search pane hidden", [](CMainFrame& f) { f.GetCommand(kSearch)->trigger(); },
         [](const CMainFrame& f) {
             return !f.GetPane(kSearch)->isVisible() && !f.GetCommand(kSearch)->isChecked() &&
                    f.GetPane(kContents)->isVisible();
         }},
        {"index pane in front", [](CMainFrame& f) { TabBarWith(f, "Index")->setCurrentIndex(1); },
         [](const CMainFrame& f) {
             const QTabBar* tabs = TabBarWith(f, "Index");
             return tabs && tabs->tabText(tabs->currentIndex()) == "Index";
         }},
        {"toolbar hidden", [](CMainFrame& f) { f.GetCommand(CMainFrame::kToolbar)->trigger(); },
         [](const CMainFrame& f) {
             return !f.GetToolBar()->isVisible() && !f.GetCommand(CMainFrame::kToolbar)->isChecked();
         }},
        {"status bar hidden", [](CMainFrame& f) { f.GetCommand(CMainFrame::kStatusBar)->trigger(); },
         [](const CMainFrame& f) {
             return !f.statusBar()->isVisible() && !f.GetCommand(CMainFrame::kStatusBar)->isChecked();
         }},
        {"print button taken off", [](CMainFrame& f) { f.ShowButton(57607, false); },
         [](const CMainFrame& f) {
             return !f.GetToolBar()->actions().contains(f.GetCommand(57607)) && f.GetToolBar()->isVisible();
         }},
    };
    for (const Row& row : rows) {
        // Without the profile the run begins with the first layout, so a row does not inherit the
        // change of the one before. Removing a file that is not there, as in the first round, is
        // no error.
        fs::remove(ProfileFile());
        row.make(Start());
        CMainFrame& again = Restart();
        EXPECT_TRUE(row.kept(again)) << row.change;
        app->ExitInstance();
    }
    std::ifstream profile(ProfileFile());
    std::string firstLine;
    std::getline(profile, firstLine);
    EXPECT_EQ(firstLine, "[Settings]");
}

TEST_F(FrameTest, UnreadableLayoutValuesLeaveTheFirstLayout) {
    fs::create_directories(ProfileFile().parent_path());
    // BarState is no layout, and HiddenButtons mixes a word, a number of no button, an empty entry
    // and 32854, the number of "Favoriten". The stream is a temporary that closes at the end of
    // the statement, so the file is complete before Start reads it.
    std::ofstream(ProfileFile()) << "[Settings]\nBarState=@ByteArray(kaputt)\nStatusBar=1\n"
                                    "HiddenButtons=abc, 99999, , 32854\n";
    CMainFrame& frame = Start();
    for (int pane : {kContents, kIndex, kSearch}) EXPECT_TRUE(frame.GetCommand(pane)->isChecked()) << pane;
    EXPECT_TRUE(frame.GetContentsBar()->isVisible());
    EXPECT_TRUE(frame.GetSearchBar()->isVisible());
    EXPECT_TRUE(frame.GetToolBar()->isVisible());
    EXPECT_TRUE(frame.statusBar()->isVisible());
    // The one number that names a button is taken.
    EXPECT_FALSE(frame.IsButtonShown(CMainFrame::kFavorites));
    EXPECT_TRUE(frame.IsButtonShown(57607));
}

TEST_F(FrameTest, TheSearchBoxListsResultsAndAChosenOneIsShownAndKept) {
    CMainFrame& frame = Start();
    CLumarexView* view = frame.GetActiveView();
    frame.GetSearchBox()->setFocus();
    QTest::keyClicks(frame.GetSearchBox(), "lohn");
    QTest::keyClick(frame.GetSearchBox(), Qt::Key_Return);
    EXPECT_EQ(ListedPages(*frame.GetSearchBar()),
              (std::vector<QString>{"Lohnjournal.htm", "Lohnsteuer.htm", "Aufrollung.htm", "Monatsabrechnung.htm",
                                    "Lohnzettel_L16.htm"}));

    CQZListCtrl* list = frame.GetSearchBar()->GetList();
    QTreeWidgetItem* row = list->topLevelItem(2);
    // Brings the row into view, since a click outside the viewport would miss it. Item views take
    // mouse events on the viewport, so the click below goes there. Row 2 is the third result,
    // "Aufrollung.htm".
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    EXPECT_EQ(ShownPage(*view), "Aufrollung.htm");
    EXPECT_TRUE(view->toPlainText().contains("Aufrollung"));
    CLumarexDoc* doc = view->GetDocument();
    // The history has the newest entry first: 0 is the page just shown and 1 the blank page of the
    // start. Position 0 is the shown one, and the older entry behind it makes 32855 available.
    ASSERT_EQ(doc->GetHistoryCount(), 2);
    EXPECT_EQ(doc->GetHistoryEntry(0)->GetUrl(), view->source().toString());
    EXPECT_EQ(doc->GetHistoryEntry(1)->GetUrl(), "about:blank");
    EXPECT_EQ(doc->GetPosition(), 0);
    EXPECT_TRUE(frame.GetCommand(32855)->isEnabled());
    EXPECT_EQ(frame.windowTitle(), "Tarvenza Hilfe - Lumarex");
}

TEST_F(FrameTest, ContentsAndIndexShowTheirPagesInTheView) {
    CMainFrame& frame = Start();
    CLumarexView* view = frame.GetActiveView();

    CQZTreeCtrl* contents = frame.GetContentsBar()->GetTree();
    QTreeWidgetItem* page = contents->topLevelItem(0)->child(0)->child(0);
    ASSERT_EQ(page->text(0), "Willkommen");
    contents->setCurrentItem(page);
    EXPECT_EQ(ShownPage(*view), "Willkommen.htm");

    // A keyword with two topics shows the first and lists both.
    TabBarWith(frame, "Index")->setCurrentIndex(1);
    CQZTreeCtrl* index = frame.GetIndexBar()->GetTree();
    const QList<QTreeWidgetItem*> found = index->findItems("Finanzamt", Qt::MatchExactly);
    // One row stands for the keyword although it has two topics; the second topic shows up in the
    // search pane's list.
    ASSERT_EQ(found.size(), 1);
    index->scrollToItem(found[0]);
    QTest::mouseClick(index->viewport(), Qt::LeftButton, {}, index->visualItemRect(found[0]).center());
    EXPECT_EQ(ShownPage(*view), "Mandanten anlegen.htm");
    EXPECT_EQ(ListedPages(*frame.GetSearchBar()), (std::vector<QString>{"Mandanten anlegen.htm", "Lohnzettel_L16.htm"}));
    // The blank page, "Willkommen.htm" and "Mandanten anlegen.htm": listing the second topic adds
    // no entry.
    EXPECT_EQ(view->GetDocument()->GetHistoryCount(), 3);
}

TEST_F(FrameTest, PrinterSetUpChoosesThePrinterThePagesArePrintedOn) {
    CMainFrame& frame = Start();
    frame.GetActiveView()->ShowPage("Willkommen.htm");
    QPrinter* setUp = nullptr;
    WhenModalOpens([&setUp](QDialog& dialog) {
        if (auto* pageSetup = qobject_cast<QPageSetupDialog*>(&dialog)) setUp = pageSetup->printer();
    });
    frame.GetCommand(CMainFrame::kPrintSetup)->trigger();
    ASSERT_NE(setUp, nullptr);

    QPrinter* printing = nullptr;
    WhenModalOpens([&printing](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) printing = print->printer();
    });
    frame.GetCommand(57607)->trigger();
    // Both dialogs work on the same QPrinter object, so what is chosen in the set-up is what the
    // print dialog starts from. The pointers are compared and not followed.
    EXPECT_EQ(printing, setUp);
}

TEST_F(FrameTest, SendHandsTheShownPageToTheMailProgram) {
    // A mail program of the test's own, the only program on the search path.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const fs::path programFolder = programs.path().toStdString();
    const fs::path arguments = programFolder / "arguments";
    // The script writes each argument on a line of its own, which shows whether a file name with a
    // space arrived whole. It gets by with what the shell has built in, as the search path holds
    // no other program.
    std::ofstream(programFolder / "xdg-email") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                                << arguments.string() << "'\n";
    fs::permissions(programFolder / "xdg-email", fs::perms::owner_all);
    // Declared after the folder, so the old search path is back before the folder is removed. It
    // is set before Start, so the program sees it from the beginning.
    const PathGuard path(programs.path());
    const auto argumentLines = [&arguments] {
        // Opened anew at each call, so it can be polled: while the script has not run there is no
        // file and the result is empty.
        std::ifstream in(arguments);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };

    CMainFrame& frame = Start();
    QAction* send = frame.GetCommand(CMainFrame::kSendMail);
    EXPECT_FALSE(send->isEnabled()) << "the blank page has no file";
    frame.GetActiveView()->ShowPage(QString::fromUtf8("Über uns.htm"));
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return argumentLines().size() == 2; }, 10000));
    const fs::path page = fs::path(frame.GetActiveView()->GetCacheFolder()) / "Über uns.htm";
    EXPECT_EQ(argumentLines(), (std::vector<std::string>{"--attach", page.string()}));
    EXPECT_TRUE(fs::is_regular_file(page));
    EXPECT_TRUE(messages.shown().empty());

    // A program that cannot be started is reported.
    std::ofstream(programFolder / "xdg-email") << "#!" << (programFolder / "kein-interpreter").string() << "\n";
    // The file is still executable but names an interpreter that does not exist, so the start
    // itself fails. The message is expected as soon as trigger returns, without waiting.
    send->trigger();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Das E-Mail-Programm konnte nicht gestartet werden."});
    app->ExitInstance();

    // Without the program the item cannot be chosen.
    fs::remove(programFolder / "xdg-email");
    CMainFrame& without = Start();
    // A page with a file is shown first; on the blank page the item is disabled anyway, which
    // would hide the reason tested here.
    without.GetActiveView()->ShowPage(QString::fromUtf8("Über uns.htm"));
    EXPECT_FALSE(without.GetCommand(CMainFrame::kSendMail)->isEnabled());
}
