#pragma once

// The enabling rules that the main window's commands share, evaluated against what the program
// is doing at the moment.
enum class CommandRule {
    R0,  // always enabled
    R1,  // not in recalculation mode
    R2,  // the wage-slip module's tab is closed, and not in recalculation mode
    R3,  // report tab: checked while its view exists; not in recalculation mode
    R3R2,       // a report tab that also follows R2
    R4,         // wage-slip module commands: its tab is open with imported data, not recalculating
    R5,         // calculation commands: calculation window visible on its first page, no wage-slip tab
    Framework,  // enabled; the program's own window commands
    ToolbarView,    // enabled; checked while the toolbar is shown
    StatusBarView,  // enabled; checked while the status bar is shown
    CalcWindow,     // enabled; checked while the calculation window is visible
    WageSlipOpen,   // the wage-slip module's tab is closed, and not in recalculation mode
    GrossToNet,     // R5, and not in recalculation mode; checked while computing gross to net
    NetToGross,     // R5, and not in recalculation mode; checked while computing net to gross
    Save,        // the input page with its pay-line grid and an employee; the wage-slip data instead
    Print,       // the calculation window, the wage slip of the module, or a report tab that prints
    AnnualView,  // not in recalculation mode; checked while the window shows the annual view
};

struct CommandState {
    bool recalculation = false;      // g_Calc is in recalculation mode
    bool wageSlipTabOpen = false;    // the wage-slip module's tab exists
    bool wageSlipHasData = false;    // ... and holds imported data
    bool calcWindowVisible = false;
    bool calcFirstPage = false;      // the calculation sheet shows its first page
    bool payGridVisible = false;     // ... whose pay-line grid 5033 is shown
    bool employeeChosen = false;     // ... with an employee chosen
    bool annualView = false;         // ... in the annual view
    bool wageSlipShown = false;      // the wage-slip module shows the wage slip
    bool currentViewPrints = false;  // the current report tab's view offers printing
    bool reportViewExists = false;   // the command's own report tab is open
    bool toolbarVisible = false;
    bool statusBarVisible = false;
    int direction = 1;               // 1 gross to net, 0 net to gross
};

struct CommandLook {
    bool enabled = false;
    bool checked = false;

    friend bool operator==(const CommandLook&, const CommandLook&) = default;
};

CommandLook EvaluateRule(CommandRule rule, const CommandState& state);
