#pragma once


#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "payroll_app/payroll_input/InputPageRules.h"
#include "payroll_app/payroll_input/StoredMonthGuard.h"
#include "platform/ui/PropertyPage.h"

class CCurrencyEdit;
class CExComboBox;
class CNumEdit;
class CTageComboBox;
class CTarvCalc;
class InputPageFrame;
class PayGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class TSpread;

// What the payroll input page remembers besides its controls: the chosen employee and the
// calculation shown (for whom and for which month it was made, and whether the user changed it
// since), the recalculation mode, the calculation direction and view, and the inputs that have no
// control of their own.
struct BerechPageState {
    int employeeId = -1;  // -1: a calculation without employee data
    int calculatedForEmployee = -2;  // -2: none
    int calculatedForYear = 1;
    int calculatedForMonth = 0;
    int changed = 0;
    int aufrollungMode = 0;
    int direction = 1;  // 1 gross to net, 0 net to gross
    int view = 1;       // 1 monthly, 0 annual
    int children = 0;
    int kilometerPendlereuro = 0;
    double zukunftssicherung = 0;
    double altersteilzeit = 0;
    // The employee leaves in the month calculated; no calculation reads it.
    int exitThisMonth = 0;
    // The month shown is a stored month as it was billed: the calculator holds its stored results
    // and nothing computes it again until the clerk changes one of its inputs.
    bool asBilled = false;
};

// The first page of the calculation window: one employee's month. It chooses the employee and
// the period, fills its inputs from a stored month or from the master data, writes them into the
// program's two calculators (g_Calc, g_CalcJahr) and computes the month, asks to save a changed
// calculation before it is dropped, stores it, and recalculates a past month of the year
// (Aufrollung). Works on the program's globals: the calculators, the settings and the record
// sets of the client database. Lives as long as the calculation window.
class CBerechPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CBerechPage(QWidget* parent = nullptr);
    ~CBerechPage() override;

    // The main window's period boxes; the page works without (tests of its own).
    void SetFrame(InputPageFrame* frame) { m_pFrame = frame; }

    void LoadEmployeeList();
    // A changed month whose employee Adressen no longer holds is dropped without a question (the
    // employee administration deleted him); true when it was.
    bool DropMonthOfDeletedEmployee();
    void OnEmployeeSelected();
    int LoadStoredMonth();
    void ApplyMasterData(int withAmounts);
    void SetPeriod(int month, int year);
    // False, with nothing reset, when the changed month was to be stored and storing failed.
    bool ResetInputs(int all);
    // Ends the grids' open cell edit (taken, or refused with its box) and runs what the page does
    // after an edit now, so that a command that stores, prints, drops or leaves the month acts on
    // what the screen shows.
    void EndGridEdit();
    // Asks whether to store a changed calculation. False only when the user wanted it stored and
    // storing failed: the calculation and its changed flag stay, and the caller must not drop it.
    bool PromptSave();
    // 1 stored (or nothing to store without an employee); 0 when storing failed, with the
    // calculation and its changed flag kept.
    int SaveCalculation();
    // 0 enters, 1 leaves the recalculation mode. Both offer a changed month for saving first;
    // false, the mode as it was, when storing it failed. Entering loads the month its box offers.
    bool SwitchAufrollungMode(int mode);
    // keepChosen: the month chosen stays while it is offered; else the last month is chosen.
    void FillAufrollungMonths(bool keepChosen = false);
    // Whether the month shown is closed, read again from the file: the page then marks it as
    // closed and does not offer it for saving. Not in the recalculation mode, which may change it.
    void ShowClosing();
    bool IsMonthClosed() const { return m_bMonthClosed; }
    // The month chosen in the mode's box: the month shown is offered for saving, then the chosen
    // one is loaded; one that could not be stored stays chosen and shown.
    void OnAufrollungMonth();
    void StoreAufrollungOld();
    void StoreAufrollungNew();
    void UpdateEmployeeInfo();
    // Writes the inputs into both calculators and shows the month: computed, or, for a stored
    // month the clerk has not changed, as it was billed (its stored results; nothing computed).
    void ApplyInputs(int update);
    // A command beside the page changed the month's calculator (a benefit taken over, the wage
    // tax settings): the month is computed with today's calculator.
    void CalculatorChanged();
    void RefillSVSymbolCombo();
    // A day box changed: the period's days, the calculator's saved period and pay date.
    void OnDayChanged();

    // The monthly view computes g_Calc, the annual view g_CalcJahr, each into its grid.
    void RecalcMonthly();
    void RecalcAnnual();
    // 1 gross to net, 0 net to gross.
    void SetCalcDirection(int direction);
    void ShowAnnualView();
    void ShowMonthlyView();
    // The labels and amounts of the visible grid, as tab-separated text on the clipboard.
    void CopyToClipboard();
    // The page's context menu with the state of its commands; each item carries its command id
    // as data. The caller owns the menu.
    QMenu* BuildContextMenu(QWidget* parent);
    // The page is shown: the year's net labels, the calculator's saved period, a recalculation.
    bool OnSetActive() override;
    // The page is left: the open edit ended and recalculated once more; refused (false) under a
    // client symbol another user deleted, whose result pages would show 0 %.
    bool OnKillActive() override;
    // Before the month is shown on a result page or printed: the open edit ended, and false, told
    // once, when the month's client symbol was deleted by another user meanwhile.
    bool ReadyToShowOrPrint();
    // Before a result page shows the month: false, told each time a page is refused, when its
    // client symbol was deleted by another user meanwhile. The page the sheet goes back to is
    // refused without telling again.
    bool ReadyToShowResults();

    const BerechPageState& State() const { return m_state; }
    // The employee the page calculates for, as the sheet sets it before it drops or prints one.
    void SetEmployeeId(int id) { m_state.employeeId = id; }
    // The monthly pay-line grid, which the payslip prints.
    TSpread* MonthlyGrid() const;
    // A command of the context menu whose work is not available yet is shown greyed.
    void SetCommandAvailable(int id, bool available);
    // The master data of the chosen employee as the page read them.
    const std::optional<EmployeeMasterData>& Employee() const { return m_employee; }

    // Command ids of the context menu, handled by the calculation sheet.
    static constexpr int kCmdNeu = 57600;
    static constexpr int kCmdSpeichern = 32774;
    static constexpr int kCmdDrucken = 32830;
    static constexpr int kCmdBruttoNetto = 32796;
    static constexpr int kCmdNettoBrutto = 32797;
    static constexpr int kCmdDienstnehmer = 504;
    static constexpr int kCmdLstBearbeitung = 32845;
    static constexpr int kCmdKopieren = 57634;
    static constexpr int kCmdAufrollung = 32959;
    // The change log's rows of the employee's month shown.
    static constexpr int kCmdVerlauf = 32972;
    static constexpr int kCmdBeenden = 32776;

signals:
    // A command of the context menu, for the sheet to carry out.
    void commandChosen(int id);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    // A stored month is shown with its stored results; false when it has none that can be read
    // (a damaged record is named to the clerk), and the month is then computed.
    bool RestoreMonthAsBilled();
    // The clerk changed the month shown as billed: from now on it is computed with today's
    // calculator, the rules of its period as they are today.
    void LeaveMonthAsBilled();
    // A user's change of an input: recomputes and marks a shown calculation as changed.
    void OnInputChanged();
    void ToNoEmployee();
    void MarkChangedByUser();
    // The grids' events: an edit ended, the cursor left a cell, a button was pressed.
    void OnGridEditEnded(PayGrid* grid, int column, int row);
    // The edits that ended and whose rules have not run yet, in order.
    void RunEndedGridEdits();
    void OnGridLeaveCell(PayGrid* grid, int column, int row);
    void OnGridButton(PayGrid* grid, int column, int row);
    void ApplyGridRules(PayGrid* grid, int row);
    void OpenMonthValueDialog(int row);
    void SetDirectionColors();
    void SetAnnualDirectionColors();
    void OnSvSymbolChanged();
    void OnAvabClicked();
    void OnPendlerClicked();
    void OnNichtZumutbarClicked();
    void OnPensionistClicked();
    void OnBuakClicked();
    void OnSalariesChanged();
    PayGrid* VisibleGrid() const;
    void ShowView(int view);
    void RefreshCommuterBoxes();
    void RefreshPvBonusBox();
    void ApplyFundRule();
    void ApplyBuakAndBvKasse(const FundChoice& choice);
    void SetPayDate();
    void FillDayBoxes();
    void UpdateDaysLabel();
    void LeaveAufrollungInCalculators();
    void StartAufrollungOfMonthNeverBilled();
    void UpdateYearLabels();
    void SetChildrenEnabled(bool enabled);
    // Fills the box anew from the symbol table as it is now and chooses the code; a code the box
    // does not list leaves it without a choice, and the page still computes under that code.
    void SelectSvSymbol(int code);
    // The box's choice, or the code last put into it when nothing is chosen.
    int ShownSvSymbol() const;
    // Shows why a client symbol another user deleted is refused, with the consequence; true then.
    bool RefuseMissingSvSymbol(int code, const char* consequence);
    // Whether the calculator's client symbol is gone, so that nothing may be computed under it.
    // Told the first time a computation meets it (not while a month is being loaded: the loading
    // refuses it itself); the same symbol again is refused quietly.
    bool SvSymbolGone(const CTarvCalc& calc);
    // Loads the month the mode's box shows as the recalculated month of the billing month.
    void LoadAufrollungMonth();
    // Word to the main window that the page's state changed.
    void NotifyStateChanged();
    PageInputs ReadInputs() const;
    void ShowControlValues();
    // The month's bonuses from the calculator into their fields, and what of them is tax-free.
    void ShowPraemien();
    bool BelongsToCalculatedFor() const;
    bool IsVisibleToUser() const;
    int FrameMonth() const;
    int FrameYear() const;

    BerechPageState m_state;
    std::optional<EmployeeMasterData> m_employee;
    InputPageFrame* m_pFrame = nullptr;
    std::set<int> m_unavailableCommands;
    StoredMonthGuard m_storedMonth;  // the month's rows on file as the page read or wrote them
    struct EndedGridEdit {
        PayGrid* grid;
        int column;
        int row;
    };
    std::vector<EndedGridEdit> m_endedGridEdits;

    QComboBox* m_pEmployeeBox = nullptr;          // 5111
    CTageComboBox* m_pFromDayBox = nullptr;       // 5000
    CTageComboBox* m_pToDayBox = nullptr;         // 5002
    QLabel* m_pDaysLabel = nullptr;               // 5004
    CExComboBox* m_pSvSymbolBox = nullptr;        // 5007
    int m_svSymbol = 0;                           // the code SelectSvSymbol or the clerk chose last
    int m_refusedSvSymbol = 0;                    // a gone client symbol the clerk was told of
    bool m_resultsRefused = false;                // a result page was just refused
    int m_svRefusalsTold = 0;                     // how many times a gone client symbol was told
    bool m_loadingEmployee = false;               // OnEmployeeSelected is loading a month
    std::string m_employeeName;                   // search name of the employee chosen last
    QCheckBox* m_pPvBonusCheck = nullptr;         // 5122
    QCheckBox* m_pAvabCheck = nullptr;            // 5010
    CNumEdit* m_pChildrenEdit = nullptr;          // 5726
    QLabel* m_pChildrenLabel = nullptr;           // 5892
    QCheckBox* m_pPensionistCheck = nullptr;      // 5487
    QCheckBox* m_pNachtarbeitCheck = nullptr;     // 5013
    QCheckBox* m_pBeschraenktCheck = nullptr;     // 5015
    CCurrencyEdit* m_pLStFreiEdit = nullptr;      // 5018
    QLabel* m_pLStFreiLabel = nullptr;            // 5115
    // The tax-free bonuses of the month, one amount per kind (calc_legal::PraemieArt).
    std::array<CCurrencyEdit*, 5> m_pPraemieEdits{};
    std::array<QLabel*, 5> m_pPraemieLabels{};
    QLabel* m_pPraemieFreiLine = nullptr;         // what of them is free of wage tax
    // The employee bonus paid every month: SV takes it as current pay, not as a special payment.
    QCheckBox* m_pPraemieMonatlichCheck = nullptr;
    QCheckBox* m_pPendlerCheck = nullptr;         // 5019
    QCheckBox* m_pNichtZumutbarCheck = nullptr;   // 5023
    CExComboBox* m_pKilometerBox = nullptr;       // 5024
    QLabel* m_pKilometerLabel = nullptr;          // 5116
    CExComboBox* m_pEinschleifungBox = nullptr;   // 5032
    QLabel* m_pEinschleifungLabel = nullptr;      // 5117
    CNumEdit* m_pKmEdit = nullptr;                // 5727
    QLabel* m_pKmLabel = nullptr;                 // 5893
    QCheckBox* m_pUBahnCheck = nullptr;           // 5029
    QCheckBox* m_pBvKasseCheck = nullptr;         // 5030
    QCheckBox* m_pNeuFoegCheck = nullptr;         // 5623
    QCheckBox* m_pBuakCheck = nullptr;            // 5017
    QComboBox* m_pSalariesBox = nullptr;          // 5028
    QLabel* m_pSalariesLabel = nullptr;           // 5833
    QCheckBox* m_pSZInklCheck = nullptr;          // 5020
    QComboBox* m_pAufrollungBox = nullptr;        // 5031
    QLabel* m_pAufrollungLabel = nullptr;         // 5900
    QLabel* m_pStreetLine = nullptr;              // 5899
    QLabel* m_pTownLine = nullptr;                // 5887
    QLabel* m_pEntryLine = nullptr;               // 5901
    QLabel* m_pExitLine = nullptr;                // 5902
    QLabel* m_pClosedLine = nullptr;              // the month shown is closed
    bool m_bMonthClosed = false;
    PayGrid* m_pMonthGrid = nullptr;              // 5033
    PayGrid* m_pYearGrid = nullptr;               // 5034
};
