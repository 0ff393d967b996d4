#pragma once

#include <QMainWindow>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CLumarexApp;
class CLumarexView;
class CQZContentsBar;
class CQZFindComboButton;
class CQZIndexBar;
class CQZSearchBar;
class QDockWidget;
class QMenu;
class QPrinter;
class QToolBar;
class QWidgetAction;
class QZSearchCommands;

// The reader's only frame: the menu bar, the toolbar "Standard", the status bar, the panes
// "Inhalt" and "Index" tabbed on the left and "Suchen" at the bottom, and the page view as its
// client. Each command has one action, found by its number, which the menus, the toolbar and the
// keys share; the view's commands are passed on to the view, whose state they show. Only the
// frame knows the view, the panes and the search commands, and wires them together.
//
// The bar and pane layout and the hidden toolbar buttons are read from the program's profile when
// the frame is made and written when it closes. The application object must outlive the frame.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Commands the frame handles itself.
    static constexpr int kToolbar = 59392;
    static constexpr int kStatusBar = 59393;
    static constexpr int kCustomize = 32770;
    static constexpr int kPrintSetup = 57606;
    static constexpr int kSendMail = 57612;
    static constexpr int kAppExit = 57665;
    static constexpr int kFavorites = 32854;
    static constexpr int kTextSize = 32877;

    explicit CMainFrame(CLumarexApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLumarexView* GetActiveView() const { return m_view; }
    CQZContentsBar* GetContentsBar() const { return m_contentsBar; }
    CQZIndexBar* GetIndexBar() const { return m_indexBar; }
    CQZSearchBar* GetSearchBar() const { return m_searchBar; }
    // The dock of a pane by its number, or nullptr.
    QDockWidget* GetPane(int paneId) const;
    QToolBar* GetToolBar() const { return m_toolBar; }
    CQZFindComboButton* GetSearchBox() const { return m_searchBox; }
    // The action of a command by its number, or nullptr.
    QAction* GetCommand(int command) const;
    // The toolbar's action of a button by its command: the command's own, or the search box's
    // and the "Schriftgrad" menu button's; nullptr for any other number.
    QAction* GetToolbarAction(int command) const;

    // The commands of the toolbar's buttons in their order, shown or not.
    static std::vector<int> GetButtonCommands();
    bool IsButtonShown(int command) const;
    // Takes a button off the toolbar or puts it back in its place.
    void ShowButton(int command, bool shown);
    // Gives the toolbar its first state: every button shown, in its order, with its image and
    // where marked its text, the search box 230 pixels wide and the "Schriftgrad" menu button.
    void ResetToolbar();
    // The dialog "Anpassen" for the toolbar.
    void OnViewCustomize();

    // The toolbar, the panes and "&Anpassen..."; the caller owns the menu.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateCommands();
    void ConnectViewCommands();
    void CreateMenuBar();
    void AddToolbarsMenuItems(QMenu* menu);
    void CreateToolBar();
    // Fills the toolbar with the buttons that are not hidden.
    void BuildToolbar();
    void CreateStatusBar();
    QDockWidget* AddPane(QWidget* pane, int paneId, const QString& caption, Qt::DockWidgetArea area);
    void CreatePanes();

    void TogglePane(int paneId);
    void ToggleBar(QWidget* bar);
    // The check marks of the bar and pane commands follow what is shown.
    void UpdateBarChecks();
    void UpdateCaption();
    void UpdateSendMail();

    void OnFilePrintSetup();
    void OnFileSendMail();
    // The cache file of the page shown; empty on the blank or the not-found page.
    QString CurrentPageFile() const;

    void LoadLayout();
    void SaveLayout() const;

    CLumarexApp& m_app;
    std::map<int, QAction*> m_commands;
    CLumarexView* m_view = nullptr;
    CQZContentsBar* m_contentsBar = nullptr;
    CQZIndexBar* m_indexBar = nullptr;
    CQZSearchBar* m_searchBar = nullptr;
    std::map<int, QDockWidget*> m_panes;
    QToolBar* m_toolBar = nullptr;
    CQZFindComboButton* m_searchBox = nullptr;
    QWidgetAction* m_searchBoxAction = nullptr;
    QMenu* m_textSizeMenu = nullptr;
    QAction* m_textSizeAction = nullptr;
    QAction* m_customizeButton = nullptr;
    std::set<int> m_hiddenButtons;
    QZSearchCommands* m_searchCommands = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_mailProgram;
};
