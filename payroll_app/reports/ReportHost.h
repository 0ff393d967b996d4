#pragma once

#include <functional>
#include <vector>

class QWidget;
struct MandantRecord;

// The reports that live in tabs of the main window.
enum class ReportTab {
    Journal,
    Lohnkonto,
    Dienstnehmerliste,
    DgaJahresliste,
    Dienstgeberliste,
    Beitragsnachweis,
    BeitragsgrundlagenGfg,
    BeitragsgrundlagenAA,
    L16,
    Dienstgebermeldung,
};
inline constexpr int kReportTabCount = 10;

// The commands of the main window that the reports and the wage-slip module answer with a dialog
// of their own.
enum class ReportCommand {
    EmployerLevyTotal,      // "Dienstgeberabgaben gesamt"
    SvSymbols,              // the user SV symbols
    ExportMasterData,       // ASCII export of the employees' master data
    ExportPayrollAccounts,  // ASCII export of the payroll accounts
    ChangeLog,              // "Änderungsprotokoll...": the change log's rows
    AnnualEmployerReport,   // the annual employer report's file ("Dienstgebermeldung")
    AdditionalTax,          // "Nachversteuerung": the additional-tax dialog
};

// The employees chosen for the list reports and the first and last month of their lists.
struct EmployeeChoice {
    std::vector<unsigned int> ids;
    int fromMonth = 0;
    int toMonth = 0;
};

// What a report asks of the window it lives in, and all it knows of it: the period the window
// shows, the client, the employees chosen for the lists, the hold of the period boxes, the parent
// of its dialogs, and the tabs and commands it offers. The window implements it; a report is
// handed it when it is registered or made, and neither keeps nor needs anything else of the
// window. The tab view calls a report's view through ReportTabView.
class ReportHost {
public:
    // Makes the view of a report's tab; nullptr when it cannot be made. The tab owns the view.
    using ViewMaker = std::function<QWidget*(ReportTab report)>;

    // The year the window's year box shows; 0 while it shows none.
    virtual int ShownYear() const = 0;
    // The client logged in.
    virtual const MandantRecord& Client() const = 0;
    // The employees and months chosen for the list reports, as chosen last.
    virtual EmployeeChoice ChosenEmployees() const = 0;
    // True holds the window's period boxes disabled (a view that must keep its period is open),
    // false releases them.
    virtual void HoldPeriod(bool hold) = 0;
    // The parent of the dialogs a report opens.
    virtual QWidget* DialogParent() = 0;

    // The report's tab opens with the views `make` makes.
    virtual void OfferView(ReportTab report, ViewMaker make) = 0;
    // The window's command runs `run`; meanwhile F1 opens helpTopic (0: the window's own topic).
    virtual void AnswerCommand(ReportCommand command, std::function<void()> run, int helpTopic = 0) = 0;
    // The user SV symbols changed: whatever of the window offers them offers them anew.
    virtual void SvSymbolsChanged() = 0;
    // A report closed the client's month: the window shows the period as closed.
    virtual void MonthClosingChanged() {}

protected:
    ~ReportHost() = default;
};
