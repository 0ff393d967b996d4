#include "doc_reader/app/CMainFrame.h"

#include "doc_reader/app/CLumarexApp.h"
#include "doc_reader/app/QZCustomizeDialog.h"
#include "doc_reader/ui/CLumarexView.h"
#include "doc_reader/ui/CQZContentsBar.h"
#include "doc_reader/ui/CQZFindComboButton.h"
#include "doc_reader/ui/CQZIndexBar.h"
#include "doc_reader/ui/CQZSearchBar.h"
#include "doc_reader/ui/QZSearchCommands.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

using ViewCommand = CLumarexView::Command;

const QString kCaption = QStringLiteral("Lumarex");

// Every command with its text in the menus; after a tab, the keys the menus name.
struct CommandText {
    int command;
    const char* text;
};
constexpr CommandText kCommandTexts[] = {
    {57607, "&Drucken\tStrg+P"},
    {CMainFrame::kPrintSetup, "D&rucker einrichten..."},
    {CMainFrame::kSendMail, "Sen&den..."},
    {CMainFrame::kAppExit, "Be&enden"},
    {QZSearchCommands::kEditFind, "&Suchen...\tStrg+F"},
    {57634, "&Kopieren\tStrg+C"},
    {57642, "&Alles auswählen \tStrg+A"},
    {32855, "&Zurück\tAlt+nach zurück"},
    {32856, "&Vorwärts\tAlt+nach vor"},
    {32857, "&Startseite\tAlt+Pos1"},
    {32871, "&Sehr groß"},
    {32864, "&Größer"},
    {32872, "&Mittel"},
    {32873, "&Kleiner"},
    {32874, "Sehr k&lein"},
    {CMainFrame::kStatusBar, "&Statuszeile"},
    {32858, "&Aktualisieren"},
    {32875, "Abbrechen"},
    {CMainFrame::kFavorites, "Favoriten"},
    {CMainFrame::kToolbar, "Standard Toolbar"},
    {CQZContentsBar::kPaneId, "&Inhalt"},
    {CQZIndexBar::kPaneId, "Inde&x"},
    {CQZSearchBar::kPaneId, "&Suchen"},
    {CMainFrame::kCustomize, "&Anpassen..."},
};

// Alt with the right arrow goes back and with the left arrow forward.
struct Accelerator {
    int command;
    QKeyCombination keys;
};
const Accelerator kAccelerators[] = {
    {57634, Qt::CTRL | Qt::Key_C},     {QZSearchCommands::kEditFind, Qt::CTRL | Qt::Key_F},
    {57642, Qt::CTRL | Qt::Key_A},     {32855, Qt::ALT | Qt::Key_Right},
    {32856, Qt::ALT | Qt::Key_Left},   {32857, Qt::ALT | Qt::Key_Home},
    {57607, Qt::CTRL | Qt::Key_P},
};

// The commands the view handles.
constexpr ViewCommand kViewCommands[] = {
    ViewCommand::Back,        ViewCommand::Forward,    ViewCommand::Home,         ViewCommand::Refresh,
    ViewCommand::Stop,        ViewCommand::ZoomLargest, ViewCommand::ZoomLarger,  ViewCommand::ZoomMedium,
    ViewCommand::ZoomSmaller, ViewCommand::ZoomSmallest, ViewCommand::Copy,       ViewCommand::SelectAll,
    ViewCommand::Print,
};

// The toolbar's buttons in their order (0 for a separator): the button's text, and whether it
// is shown beside the image; otherwise it is the tooltip.
struct ToolbarButton {
    int command;
    const char* text;
    bool textShown;
};
constexpr ToolbarButton kToolbarButtons[] = {
    {32855, "Zurück", true},
    {32856, "Vorwärts", true},
    {0, nullptr, false},
    {32875, "Abbrechen", false},
    {32858, "Aktualisieren", false},
    {32857, "Startseite", false},
    {0, nullptr, false},
    {QZSearchCommands::kEditFind, "Suchen", true},
    {CQZFindComboButton::kCommandId, "Suchfeld", false},
    {0, nullptr, false},
    {CMainFrame::kFavorites, "Favoriten", true},
    {57607, "Drucken", false},
    {CMainFrame::kTextSize, "Schriftgrad", false},
};

constexpr int kTextSizeCommands[] = {32871, 32864, 32872, 32873, 32874};
constexpr int kToolbarsMenu[] = {CMainFrame::kToolbar, 0, CQZContentsBar::kPaneId, CQZIndexBar::kPaneId,
                                 CQZSearchBar::kPaneId, 0, CMainFrame::kCustomize};

constexpr QSize kButtonSize(36, 30);
constexpr QSize kButtonImageSize(23, 23);
constexpr QSize kMenuImageSize(16, 16);
constexpr int kPaneWidth = 200;
constexpr int kSearchPaneHeight = 150;

// The layout's keys in the profile's group "Settings".
constexpr const char* kBarStateKey = "BarState";
constexpr const char* kStatusBarKey = "StatusBar";
constexpr const char* kHiddenButtonsKey = "HiddenButtons";

const ToolbarButton* findButton(int command) {
    for (const ToolbarButton& button : kToolbarButtons) {
        if (button.command == command && command != 0) return &button;
    }
    return nullptr;
}

// The toolbar image of a button's command and the smaller one the menus show.
QIcon commandImage(int command) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/lumarex/images/toolbar/%1.png").arg(command), kButtonImageSize);
    icon.addFile(QStringLiteral(":/lumarex/images/menu/%1.png").arg(command), kMenuImageSize);
    return icon;
}

QString settingKey(const char* key) {
    return QString::fromUtf8(CLumarexApp::kRegistryBase) + QLatin1Char('/') + QString::fromUtf8(key);
}

}  // namespace

CMainFrame::CMainFrame(CLumarexApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(kCaption);
    resize(960, 680);
    m_view = new CLumarexView(this);
    setCentralWidget(m_view);
    m_view->SetSiteNameSource([this] { return m_app.GetSiteName(); });
    m_view->SetPrinter(m_printer.get());
    connect(m_view->GetDocument(), &CLumarexDoc::titleChanged, this, &CMainFrame::UpdateCaption);

    m_mailProgram = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    CreateCommands();
    CreateMenuBar();
    CreateToolBar();
    CreateStatusBar();
    CreatePanes();
    LoadLayout();
    connect(m_view, &CLumarexView::navigateComplete, this, &CMainFrame::UpdateSendMail);
    m_view->OnInitialUpdate();
    UpdateSendMail();
}

CMainFrame::~CMainFrame() {
    // The bars and panes go after this body, with the members they would report to.
    for (QObject* sender : std::initializer_list<QObject*>{m_toolBar, m_view, m_view->GetDocument()}) {
        disconnect(sender, nullptr, this, nullptr);
    }
    for (const auto& [id, pane] : m_panes) disconnect(pane, nullptr, this, nullptr);
    m_view->SetPrinter(nullptr);
}

QDockWidget* CMainFrame::GetPane(int paneId) const {
    const auto found = m_panes.find(paneId);
    return found == m_panes.end() ? nullptr : found->second;
}

QAction* CMainFrame::GetCommand(int command) const {
    const auto found = m_commands.find(command);
    return found == m_commands.end() ? nullptr : found->second;
}

QAction* CMainFrame::GetToolbarAction(int command) const {
    if (!findButton(command)) return nullptr;
    if (command == CQZFindComboButton::kCommandId) return m_searchBoxAction;
    if (command == kTextSize) return m_textSizeAction;
    return GetCommand(command);
}

void CMainFrame::CreateCommands() {
    for (const CommandText& command : kCommandTexts) {
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        action->setData(command.command);
        if (const ToolbarButton* button = findButton(command.command)) {
            action->setIcon(commandImage(command.command));
            action->setIconText(QString::fromUtf8(button->text));
        }
        m_commands[command.command] = action;
    }
    for (const Accelerator& accelerator : kAccelerators) GetCommand(accelerator.command)->setShortcut(accelerator.keys);
    // The frame holds every command, so that its keys work whatever bar is hidden.
    for (const auto& [id, action] : m_commands) addAction(action);

    ConnectViewCommands();
    connect(GetCommand(kPrintSetup), &QAction::triggered, this, &CMainFrame::OnFilePrintSetup);
    connect(GetCommand(kSendMail), &QAction::triggered, this, &CMainFrame::OnFileSendMail);
    connect(GetCommand(kAppExit), &QAction::triggered, this, &QWidget::close);
    connect(GetCommand(kCustomize), &QAction::triggered, this, &CMainFrame::OnViewCustomize);
    // No handler: the favourites are never offered.
    GetCommand(kFavorites)->setEnabled(false);

    for (int paneId : {CQZContentsBar::kPaneId, CQZIndexBar::kPaneId, CQZSearchBar::kPaneId}) {
        GetCommand(paneId)->setCheckable(true);
        connect(GetCommand(paneId), &QAction::triggered, this, [this, paneId] { TogglePane(paneId); });
    }
    GetCommand(kToolbar)->setCheckable(true);
    connect(GetCommand(kToolbar), &QAction::triggered, this, [this] { ToggleBar(m_toolBar); });
    GetCommand(kStatusBar)->setCheckable(true);
    connect(GetCommand(kStatusBar), &QAction::triggered, this, [this] { ToggleBar(statusBar()); });
}

void CMainFrame::ConnectViewCommands() {
    for (ViewCommand command : kViewCommands) {
        QAction* own = GetCommand(static_cast<int>(command));
        QAction* viewAction = m_view->GetAction(command);
        own->setCheckable(viewAction->isCheckable());
        // The view decides what can be chosen and what is checked.
        const auto follow = [own, viewAction] {
            own->setEnabled(viewAction->isEnabled());
            own->setChecked(viewAction->isChecked());
        };
        connect(viewAction, &QAction::changed, own, follow);
        connect(own, &QAction::triggered, viewAction, [viewAction, follow] {
            viewAction->trigger();
            follow();
        });
        follow();
    }
}

void CMainFrame::CreateMenuBar() {
    const auto addItems = [this](QMenu* menu, std::initializer_list<int> commands) {
        for (int command : commands) {
            if (command == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(GetCommand(command));
            }
        }
    };
    addItems(menuBar()->addMenu(QStringLiteral("&Datei")), {57607, kPrintSetup, 0, kSendMail, 0, kAppExit});
    addItems(menuBar()->addMenu(QStringLiteral("&Bearbeiten")), {QZSearchCommands::kEditFind, 57634, 0, 57642});
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    addItems(view->addMenu(QStringLiteral("&Wechseln zu")), {32855, 32856, 0, 32857});
    QMenu* textSize = view->addMenu(QStringLiteral("Schrift&grad"));
    for (int command : kTextSizeCommands) textSize->addAction(GetCommand(command));
    view->addSeparator();
    AddToolbarsMenuItems(view->addMenu(QStringLiteral("&Toolbars")));
    addItems(view, {kStatusBar, 0, 32858});
}

void CMainFrame::AddToolbarsMenuItems(QMenu* menu) {
    for (int command : kToolbarsMenu) {
        if (command == 0) {
            menu->addSeparator();
        } else {
            menu->addAction(GetCommand(command));
        }
    }
}

QMenu* CMainFrame::createPopupMenu() {
    auto* menu = new QMenu(this);
    AddToolbarsMenuItems(menu);
    return menu;
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    m_toolBar->setIconSize(kButtonImageSize);
    connect(m_toolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateBarChecks);

    m_searchBox = new CQZFindComboButton;
    m_searchBoxAction = new QWidgetAction(this);
    m_searchBoxAction->setDefaultWidget(m_searchBox);
    m_searchBoxAction->setIcon(commandImage(CQZFindComboButton::kCommandId));
    m_searchBoxAction->setText(QString::fromUtf8(findButton(CQZFindComboButton::kCommandId)->text));
    m_searchBoxAction->setData(CQZFindComboButton::kCommandId);

    m_textSizeMenu = new QMenu(this);
    for (int command : kTextSizeCommands) m_textSizeMenu->addAction(GetCommand(command));
    m_textSizeAction = new QAction(commandImage(kTextSize), QString::fromUtf8(findButton(kTextSize)->text), this);
    m_textSizeAction->setMenu(m_textSizeMenu);
    m_textSizeAction->setData(kTextSize);

    m_customizeButton = new QAction(QStringLiteral("Customize..."), this);
    m_customizeButton->setIconText(m_customizeButton->text());
    m_customizeButton->setData(kCustomize);
    connect(m_customizeButton, &QAction::triggered, GetCommand(kCustomize), &QAction::trigger);
    BuildToolbar();
}

std::vector<int> CMainFrame::GetButtonCommands() {
    std::vector<int> commands;
    for (const ToolbarButton& button : kToolbarButtons) {
        if (button.command != 0) commands.push_back(button.command);
    }
    return commands;
}

bool CMainFrame::IsButtonShown(int command) const { return findButton(command) && !m_hiddenButtons.count(command); }

void CMainFrame::ShowButton(int command, bool shown) {
    if (!findButton(command) || IsButtonShown(command) == shown) return;
    if (shown) {
        m_hiddenButtons.erase(command);
    } else {
        m_hiddenButtons.insert(command);
    }
    BuildToolbar();
}

void CMainFrame::ResetToolbar() {
    m_hiddenButtons.clear();
    m_searchBox->setFixedWidth(CQZFindComboButton::kWidth);
    BuildToolbar();
}

void CMainFrame::BuildToolbar() {
    // The customize button stays: its own click may be what rebuilds the toolbar.
    if (!m_toolBar->actions().contains(m_customizeButton)) {
        m_toolBar->addAction(m_customizeButton);
        if (auto* tool = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_customizeButton))) {
            tool->setArrowType(Qt::DownArrow);
            tool->setFixedHeight(kButtonSize.height());
        }
    }
    for (QAction* action : m_toolBar->actions()) {
        if (action == m_customizeButton) continue;
        m_toolBar->removeAction(action);
        if (action->isSeparator() && action->parent() == m_toolBar) delete action;
    }
    bool separatorDue = false;
    bool anyButton = false;
    for (const ToolbarButton& button : kToolbarButtons) {
        if (button.command == 0) {
            separatorDue = anyButton;
            continue;
        }
        if (!IsButtonShown(button.command)) continue;
        if (separatorDue) m_toolBar->insertSeparator(m_customizeButton);
        separatorDue = false;
        anyButton = true;
        QAction* action = GetToolbarAction(button.command);
        m_toolBar->insertAction(m_customizeButton, action);
        auto* tool = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
        if (!tool) continue;  // the search box
        tool->setToolButtonStyle(button.textShown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        if (button.textShown || action->menu()) {
            tool->setMinimumSize(kButtonSize);
            tool->setFixedHeight(kButtonSize.height());
        } else {
            tool->setFixedSize(kButtonSize);
        }
        if (action->menu()) tool->setPopupMode(QToolButton::InstantPopup);
    }
}

void CMainFrame::CreateStatusBar() {
    // The message pane: its idle text comes back whenever a passing message ends.
    statusBar()->addWidget(new QLabel(QStringLiteral("Bereit")), 1);
}

QDockWidget* CMainFrame::AddPane(QWidget* pane, int paneId, const QString& caption, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(QStringLiteral("Pane%1").arg(paneId));
    dock->setWindowIcon(QIcon(QStringLiteral(":/lumarex/images/panes/%1.png").arg(paneId)));
    dock->setWidget(pane);
    addDockWidget(area, dock);
    connect(dock, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateBarChecks);
    m_panes[paneId] = dock;
    return dock;
}

void CMainFrame::CreatePanes() {
    CQZIndexEntryList& entries = m_app.GetIndexEntries();
    m_contentsBar = new CQZContentsBar;
    QDockWidget* contents = AddPane(m_contentsBar, CQZContentsBar::kPaneId, QStringLiteral("Inhalt"),
                                    Qt::LeftDockWidgetArea);
    connect(m_contentsBar, &CQZContentsBar::siteNameRead, this,
            [this](const QString& siteName) { m_app.SetSiteName(siteName); });
    connect(m_contentsBar, &CQZContentsBar::pageWanted, m_view, &CLumarexView::ShowPage);
    m_contentsBar->FillContents();

    m_searchBar = new CQZSearchBar(entries);
    m_indexBar = new CQZIndexBar(entries);
    m_indexBar->SetSearchBar(m_searchBar);
    QDockWidget* index = AddPane(m_indexBar, CQZIndexBar::kPaneId, QStringLiteral("Index"), Qt::LeftDockWidgetArea);
    connect(m_indexBar, &CQZIndexBar::pageWanted, m_view, &CLumarexView::ShowPage);
    m_indexBar->FillIndex();

    QDockWidget* search =
        AddPane(m_searchBar, CQZSearchBar::kPaneId, QStringLiteral("Suchen"), Qt::BottomDockWidgetArea);
    connect(m_searchBar, &CQZSearchBar::pageWanted, m_view, &CLumarexView::ShowPage);

    tabifyDockWidget(contents, index);
    contents->raise();
    resizeDocks({contents}, {kPaneWidth}, Qt::Horizontal);
    resizeDocks({search}, {kSearchPaneHeight}, Qt::Vertical);

    m_searchCommands = new QZSearchCommands(*m_searchBar, this, this);
    connect(GetCommand(QZSearchCommands::kEditFind), &QAction::triggered, m_searchCommands,
            &QZSearchCommands::OnEditFind);
    m_searchCommands->AddSearchBox(m_searchBox);
}

void CMainFrame::TogglePane(int paneId) {
    QDockWidget* pane = GetPane(paneId);
    if (pane->isVisibleTo(this)) {
        pane->hide();
    } else {
        pane->show();
        pane->raise();
    }
    UpdateBarChecks();
}

void CMainFrame::ToggleBar(QWidget* bar) {
    bar->setVisible(!bar->isVisibleTo(this));
    UpdateBarChecks();
}

void CMainFrame::UpdateBarChecks() {
    for (const auto& [id, pane] : m_panes) GetCommand(id)->setChecked(pane->isVisibleTo(this));
    GetCommand(kToolbar)->setChecked(m_toolBar->isVisibleTo(this));
    GetCommand(kStatusBar)->setChecked(statusBar()->isVisibleTo(this));
}

void CMainFrame::UpdateCaption() {
    const QString title = m_view->GetDocument()->GetTitle();
    setWindowTitle(title.isEmpty() ? kCaption : title + QStringLiteral(" - ") + kCaption);
}

void CMainFrame::UpdateSendMail() {
    GetCommand(kSendMail)->setEnabled(!m_mailProgram.isEmpty() && !CurrentPageFile().isEmpty());
}

void CMainFrame::OnFilePrintSetup() {
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

void CMainFrame::OnFileSendMail() {
    const QString page = CurrentPageFile();
    if (m_mailProgram.isEmpty() || page.isEmpty()) return;
    // An argument list, never a shell line: the page's name comes from the help database.
    if (!QProcess::startDetached(m_mailProgram, {QStringLiteral("--attach"), page})) {
        platform::ui::showMessage("Das E-Mail-Programm konnte nicht gestartet werden.",
                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    }
}

QString CMainFrame::CurrentPageFile() const {
    const QUrl source = m_view->source();
    if (!source.isLocalFile()) return {};
    const QFileInfo file(source.toLocalFile());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

void CMainFrame::LoadLayout() {
    const std::unique_ptr<QSettings> profile = CLumarexApp::OpenProfile();
    // The profile is outside input: a state that does not restore leaves the first layout.
    restoreState(profile->value(settingKey(kBarStateKey)).toByteArray());
    statusBar()->setVisible(profile->value(settingKey(kStatusBarKey), true).toBool());
    for (const QString& text : profile->value(settingKey(kHiddenButtonsKey)).toStringList()) {
        bool ok = false;
        const int command = text.toInt(&ok);
        if (ok && findButton(command)) m_hiddenButtons.insert(command);
    }
    BuildToolbar();
    UpdateBarChecks();
}

void CMainFrame::SaveLayout() const {
    const std::unique_ptr<QSettings> profile = CLumarexApp::OpenProfile();
    profile->setValue(settingKey(kBarStateKey), saveState());
    profile->setValue(settingKey(kStatusBarKey), statusBar()->isVisibleTo(this));
    QStringList hidden;
    for (int command : m_hiddenButtons) hidden.append(QString::number(command));
    profile->setValue(settingKey(kHiddenButtonsKey), hidden);
}

void CMainFrame::OnViewCustomize() {
    QZCustomizeDialog dialog(*this);
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    SaveLayout();
    QMainWindow::closeEvent(event);
}
