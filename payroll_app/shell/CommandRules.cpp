#include "payroll_app/shell/CommandRules.h"

CommandLook EvaluateRule(CommandRule rule, const CommandState& s) {
    const bool r2 = !s.wageSlipTabOpen && !s.recalculation;
    const bool r5 = s.calcWindowVisible && s.calcFirstPage && !s.wageSlipTabOpen;
    switch (rule) {
    case CommandRule::R0:
    case CommandRule::Framework: return {true, false};
    case CommandRule::R1: return {!s.recalculation, false};
    case CommandRule::R2:
    case CommandRule::WageSlipOpen: return {r2, false};
    case CommandRule::R3: return {!s.recalculation, s.reportViewExists};
    case CommandRule::R3R2: return {r2, s.reportViewExists};
    case CommandRule::R4: return {s.wageSlipTabOpen && s.wageSlipHasData && !s.recalculation, false};
    case CommandRule::R5: return {r5, false};
    case CommandRule::ToolbarView: return {true, s.toolbarVisible};
    case CommandRule::StatusBarView: return {true, s.statusBarVisible};
    case CommandRule::CalcWindow: return {true, s.calcWindowVisible};
    case CommandRule::GrossToNet: return r5 ? CommandLook{!s.recalculation, s.direction == 1} : CommandLook{};
    case CommandRule::NetToGross: return r5 ? CommandLook{!s.recalculation, s.direction == 0} : CommandLook{};
    case CommandRule::Save:
        if (s.wageSlipTabOpen) return {s.wageSlipHasData, false};
        return {s.calcWindowVisible && s.calcFirstPage && s.payGridVisible && s.employeeChosen, false};
    case CommandRule::Print:
        return {s.calcWindowVisible || (s.wageSlipHasData && s.wageSlipShown) || s.currentViewPrints, false};
    case CommandRule::AnnualView: return {!s.recalculation, s.calcWindowVisible && s.annualView};
    }
    return {};
}
