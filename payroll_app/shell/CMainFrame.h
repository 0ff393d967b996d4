#pragma once

#include <QDate>
#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/CommandRules.h"

class CFPSpreadView;
class ProgramState;
class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class WageSlipModuleView;

// The help topic that F1 in the main window opens: 10 normally, 690 while the calculation
// window is shown, and the topic of a report or dialog while that is being opened.
extern int g_nHelpContext;

// The main window of the payroll program: menu bar, toolbar with the month and year boxes,
// status bar and the main tab view, and the calculation window, which it creates on first use
// and then shows and hides. The period lives in the calculators; the boxes choose it. Commands
// whose work is not available are present and disabled. It is the host of the reports: they see
// the window only as their ReportHost. Lives until the program ends.
class CMainFrame : public QMainWindow, public ReportHost {
    Q_OBJECT
public:
    // today: the clock (tests set it); empty means the program's (platform::ui::today).
    explicit CMainFrame(ProgramState& state, std::function<QDate()> today = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void ApplyPeriod();
    // False when a changed calculation could not be stored: nothing was reset.
    bool OnFileNew();
    void OnLohnGehaltsberechnung();
    void OnHelp();
    void OnHelpTopics();
    void OnMandantenwechsel();
    void OnMonthChanged();
    void OnYearChanged();

    // Enables and checks every command for what the program is doing now.
    void UpdateCommands();

    CVenzaTabView* GetTabView() const { return m_pTabView; }
    // The calculation window; nullptr until it was first created.
    CTarvFrame* GetCalcWindow() const { return m_pTarvFrame; }
    QComboBox* GetMonthBox() const { return m_pMonthBox; }
    QComboBox* GetYearBox() const { return m_pYearBox; }
    QAction* GetCommand(int id) const;
    // The calculation direction: 1 gross to net, 0 net to gross.
    int GetCalcDirection() const { return m_nCalcDirection; }
    void SetCalcDirection(int direction);

    // The application's own commands (news, about), and the commands whose work needs the
    // program's database or a dialog of the payroll part, which the application object hands in.
    void SetApplicationCommand(int id, std::function<void()> handler);

    // The commands whose dialog the application hands in (through SetApplicationCommand, with the
    // dialog as runner). Batch payroll: the runner runs the dialog, true on OK.
    void OnSchnellabrechnung(const std::function<bool()>& runDialog);
    // Annual payroll account: the runner returns the dialog's result and the employee it holds.
    void OnJahreslohnkonto(const std::function<int(long& employeeId)>& runDialog);
    // Options: the runner returns true on OK.
    void OnOptionen(const std::function<bool()>& runSheet);
    // The program's own wage-tax and income-tax table dialogs for billing years up to 2001.
    void SetOwnTaxTableDialogs(std::function<void()> wageTax, std::function<void()> incomeTax);
    // Print all payslips: the frame's steps and the question; printAll prints on Yes.
    void OnPrintAllPayslips(const std::function<void()>& printAll);
    // Reorganisation: the question, the frame's steps, reorganise, the closing message.
    void OnDatenreorganisation(const std::function<void()>& reorganise);

    // The employee selection run before the list reports: the chosen ids and the first and last
    // month; false when cancelled. Without it the two list commands are disabled.
    using EmployeeSelection = std::function<bool(std::vector<unsigned int>& ids, int& fromMonth, int& toMonth)>;
    void SetEmployeeSelection(EmployeeSelection select);

    // How the calculation window makes its sheet.
    void SetSheetFactory(CTarvFrame::SheetFactory makeSheet) { m_makeSheet = std::move(makeSheet); }
    // The payroll input page holds the period boxes disabled while it recalculates a past month.
    void HoldPeriodBoxes(bool hold);
    // The payroll input page stored a month: the open reports read the stored months again.
    void OnMonthStored();
    // Whether the client's month (year, month) is closed; the window marks the period shown when
    // it is. PeriodClosingChanged: a month was closed or reopened, the window and the input page
    // read it again.
    void SetClosedMonthQuery(std::function<bool(int, int)> query);
    void PeriodClosingChanged();

    // A command of the wage-slip module's import view that the menu "DGM &Bearbeiten" offers,
    // enabled while that view is the module's active view; submenu: empty for the menu itself.
    struct ModuleViewCommand {
        int id = 0;
        QString text;
        bool checkable = false;
        QString submenu;
    };
    void SetModuleViewCommands(const std::vector<ModuleViewCommand>& commands);

    // The frame's context menu with the state of its commands.
    QMenu* BuildContextMenu(QWidget* parent);

    // What the reports ask of the window.
    int ShownYear() const override;
    const MandantRecord& Client() const override;
    EmployeeChoice ChosenEmployees() const override;
    void HoldPeriod(bool hold) override { HoldPeriodBoxes(hold); }
    QWidget* DialogParent() override { return this; }
    void OfferView(ReportTab report, ViewMaker make) override;
    void AnswerCommand(ReportCommand command, std::function<void()> run, int helpTopic = 0) override;
    void SvSymbolsChanged() override;
    void MonthClosingChanged() override { PeriodClosingChanged(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Command {
        QAction* action = nullptr;
        CommandRule rule = CommandRule::R0;
        std::function<void()> handler;
        // The report tab whose view the command opens; its view class must exist.
        std::optional<ReportTab> report;
        // Besides a handler, what else the command needs now (a dialog of the library).
        std::function<bool()> available;
    };

    void CreateCommands();
    void CreateMenuBar();
    void CreateToolBar();
    void CreateStatusBar();
    void SetHandler(int id, std::function<void()> handler);
    void SetReportHandler(int id, ReportTab report, std::function<void()> handler);
    void RunCommand(int id);
    bool IsAvailable(const Command& command) const;
    CommandState CurrentState() const;
    bool IsCalcWindowVisible() const;
    CalculationSheet* Sheet() const;
    // Hides a visible calculation window, after asking to save when prompt is set.
    void HideCalcWindow(bool prompt);
    void SetPeriodDates();
    void ShowPeriodClosing();
    bool PromptSaveBeforePeriodChange();
    void UpdateTitle(const char* format);
    void SaveLayout();
    void RestoreLayout();
    QDate Today() const;
    // The view of the current report tab when it is a grid view.
    CFPSpreadView* CurrentGridView() const;
    bool RouteToView(int id);
    // The wage-slip module while its tab is the current one.
    WageSlipModuleView* CurrentModule() const;
    // Runs a module command of the main window on the module.
    void OnModule(const std::function<void(WageSlipModuleView&)>& run);
    // 32892 and 32899: the steps before the module opens; false when its opening must stop.
    bool PrepareModuleOpening();
    void OnImportLohnzettel();
    void OnOpenNachversteuerung();
    void OnImportExcel();
    void OnSave();
    void OnPrint();
    void OnJahresbrutto();
    void OnDirection(int direction);
    void OnKfz();
    void OnWohnung();
    void OnNebenkosten();
    void OnTaxTable(bool wageTax);
    void OnLoginAdministration(bool users);
    void OnEmployeeListReport(ReportTab report);

    ProgramState& m_state;
    std::function<QDate()> m_today;
    CVenzaTabView* m_pTabView = nullptr;
    CTarvFrame* m_pTarvFrame = nullptr;
    CTarvFrame::SheetFactory m_makeSheet;
    QToolBar* m_pToolBar = nullptr;
    QComboBox* m_pMonthBox = nullptr;
    QComboBox* m_pYearBox = nullptr;
    QAction* m_pClosedMonth = nullptr;  // the mark beside the period boxes
    std::function<bool(int, int)> m_isMonthClosed;
    int m_nCalcDirection = 1;
    bool m_bPeriodBoxesHeld = false;
    std::map<int, Command> m_commands;
    QMenu* m_pDgmMenu = nullptr;
    std::vector<std::pair<int, QAction*>> m_moduleViewActions;
    std::function<void()> m_ownWageTaxTable;
    std::function<void()> m_ownIncomeTaxTable;
    EmployeeSelection m_selectEmployees;
};
