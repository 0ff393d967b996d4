#pragma once

#include <functional>

class QWidget;

// What the small calculators (burden percentage, the own tax tables) and the annual account
// creation ask of the main window: the parent of their dialogs and the window's commands they
// answer. The main window implements it and hands it to them when it connects them; they keep
// nothing else of the window.
class CalcCommandHost {
public:
    // The parent of the dialogs the commands open.
    virtual QWidget* DialogParent() = 0;
    // The window's burden-percentage command runs `run`.
    virtual void AnswerBurdenPercentage(std::function<void()> run) = 0;
    // The window's wage-tax and income-tax table commands run these for the billing years up to
    // 2001; later years are the benefit dialogs library's.
    virtual void AnswerOwnTaxTables(std::function<void()> wageTax, std::function<void()> incomeTax) = 0;
    // The window's annual payroll account command: the window settles the calculation on screen and
    // its report tabs, then runs runDialog (1 after a run, with the employee it stored) and shows
    // that employee's payroll account.
    virtual void AnswerAnnualAccount(std::function<int(long& employeeId)> runDialog) = 0;

protected:
    ~CalcCommandHost() = default;
};
