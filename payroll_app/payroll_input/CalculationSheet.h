#pragma once

class QWidget;

// What the main frame and the calculation window call on the calculation sheet and its payroll
// input page. The sheet is the one child of the calculation window and lives as long as it. The
// sheet implements it; the window calls it and knows nothing else of the sheet.
class CalculationSheet {
public:
    virtual ~CalculationSheet() = default;

    // The sheet's window; the sheet object itself.
    virtual QWidget* Widget() = 0;
    // The calculation window that holds the sheet, which the sheet hides when it closes itself.
    virtual void SetFrame(QWidget* frame) = 0;

    // Index of the page shown (0 = the input page), and showing a page.
    virtual int ActivePage() const = 0;
    virtual void SetActivePage(int page) = 0;

    // The window is shown anew: no employee, the current period, defaults, first page.
    virtual void OnNew() = 0;
    // The calculation window was activated (true) or deactivated.
    virtual void FrameActivated(bool active) = 0;

    // The input page. PromptSave asks whether to store a changed calculation; false when the
    // user wanted it stored and storing failed, so that the caller keeps what the page shows.
    virtual bool PromptSave() = 0;
    // Ends a cell edit still open on the input page (taken, or refused with its box), before a
    // command acts on what the page shows.
    virtual void EndOpenEdit() {}
    virtual void ResetInputs(int defaults) = 0;
    virtual void LoadEmployeeList() = 0;
    // After the employee administration closed: a month whose employee was deleted there is
    // dropped without a question, since there is nowhere left to store it.
    virtual void DropMonthOfDeletedEmployee() {}
    // 1 leaves the recalculation mode, the calculators' included, 0 enters it. False when leaving
    // was refused: the recalculated month could not be stored and stays on screen.
    virtual bool SwitchAufrollungMode(int leave) = 0;
    virtual void SetPeriod(int month, int year) = 0;

    // What the main window's commands call on the input page; a sheet without that page keeps
    // these defaults (nothing chosen, nothing to store or print). SaveCalculation: 1 stored, 0 when
    // storing failed. ApplyInputs writes the inputs into the calculators and, with 1, recomputes.
    virtual int SaveCalculation() { return 1; }
    virtual void ApplyInputs(int /*update*/) {}
    // The employee administration stored master data (a child the family bonus counts): a month on
    // screen that the clerk has changed takes the inputs on file now and is computed again before it
    // is offered for saving; a stored month shown as billed stays as billed.
    virtual void MasterDataStored() {}
    // 1 gross to net, 0 net to gross.
    virtual void SetCalcDirection(int /*direction*/) {}
    virtual void ShowAnnualView() {}
    virtual void ShowMonthlyView() {}
    virtual bool IsAnnualView() const { return false; }
    // The monthly pay-line grid (control 5033) is shown.
    virtual bool IsPayGridVisible() const { return false; }
    // The employee chosen on the page; -1 none.
    virtual int EmployeeId() const { return -1; }
    // The page recalculates a past month (from entering the mode, before its month is loaded too).
    virtual bool IsRecalculating() const { return false; }
    // The prints of the input page and of the result pages.
    virtual void OnPrintCalculation() {}
    virtual void OnPrintPage() {}
    // The SV symbol list of the input page, filled again after the user symbols changed.
    virtual void RefillSVSymbolCombo() {}
    // The client's month was closed or reopened: the input page shows it.
    virtual void ClosingChanged() {}
};
