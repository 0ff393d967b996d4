#pragma once

#include <string>

// What the main tab view calls on the views that live in its tabs. A report view is a widget
// that also implements ReportTabView; the tab view owns it and deletes it with its tab.
class ReportTabView {
public:
    virtual ~ReportTabView() = default;
    // The view sits in its new tab: fill it (the first update of a new view).
    virtual void OnInitialUpdate() = 0;
    // The billing period changed: reload for it.
    virtual void RefreshPeriod(int year, int month) = 0;
    // A month was stored while the view was open: a view that shows stored months reads them again
    // for the period it shows. The reports that recompute stored months are closed while the
    // calculation window stores; the journal stays beside it.
    virtual void StoredMonthsChanged() {}
};

// The payroll-account report, which can show one employee's account.
class PayrollAccountTabView : public ReportTabView {
public:
    virtual void ShowSelectedEmployee(long employeeId, bool show) = 0;
};

// The view of the annual wage-slip module (tab "Dienstgebermeldung"): what the main window
// asks of it and hands to it.
class WageSlipModuleView : public ReportTabView {
public:
    // The module keeps its own period; a change of the billing period does not reload it.
    void RefreshPeriod(int, int) final {}

    // Its import grid holds more than the heading row.
    virtual bool HoldsImportedData() const = 0;
    // Its changed flag: the recalculation project has unsaved changes.
    virtual bool IsChanged() const = 0;
    // Its upper tab view shows the wage slip (its third tab).
    virtual bool ShowsWageSlip() const = 0;

    virtual void ImportTransferFile(const std::string& path) = 0;
    // 0 asks for a recalculation project file and opens it.
    virtual void Open(int flag) = 0;
    // Writes the recalculation project, asking for a file name when none is set; false when the
    // dialog was cancelled or the file could not be written.
    virtual bool SaveProject() = 0;

    // The module's commands of the main window.
    virtual void RecalcSelected() = 0;
    virtual void ConvertOemToAnsi() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void SaveAsText() = 0;
    virtual void SaveAsExcel() = 0;
    // Prints the wage slip its third tab shows.
    virtual void PrintWageSlip() = 0;
    // Loads a workbook into the spreadsheet tab and transfers the amounts the user assigns.
    virtual void ImportWorkbook(const std::string& path) = 0;
    // Makes a tab of the lower tab view current (0 spreadsheet, 1 recalculation check).
    virtual void ShowOutputTab(int index) = 0;
    // The help topic of the module.
    virtual int HelpTopic() const = 0;

    // The commands of the module's active view that the main window offers too. RouteCommand
    // is true when the active view took the command (under its own rule); false leaves it to
    // the window.
    virtual bool RouteCommand(int id) = 0;
    virtual bool IsViewCommandEnabled(int id) const = 0;
    virtual bool IsViewCommandChecked(int id) const = 0;
    // True when the module's active view decides the command of the main window, so that the
    // window shows the command as the view's rule says rather than as its own.
    virtual bool TakesViewCommand(int) const { return false; }
};
