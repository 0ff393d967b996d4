/*
 * Pins down, by tables of expected results, how a snapshot of the program's state decides whether
 * a command is enabled and whether it carries a check mark. The rows build their states through
 * Idle and With, naming just the flags that are set, and pass them with a rule to EvaluateRule.
 * The first test compares the enabled half of the result; the other two compare the whole look.
 * Nothing is shared between tests but constant rows, so they can run in any order.
 */
#include "payroll_app/shell/CommandRules.h"

#include <gtest/gtest.h>

namespace {

CommandState Idle() { return {}; }

// Takes a plain function pointer, so a lambda passed here must capture nothing. The flags a row
// leaves out keep the values CommandState gives its own members: a new flag needs an initial value
// there, because this local is declared without braces.
CommandState With(void (*change)(CommandState&)) {
    CommandState state;
    change(state);
    return state;
}

// Rows are filled by position and the six results share one type, so columns swapped by mistake
// still compile.
struct RuleRow {
    const char* name;
    CommandState state;
    // Enabled under R0, R1, R2, R3, R4, R5.
    bool r0, r1, r2, r3, r4, r5;
};

// Together the rows show that recalculating turns off R1 to R4 but neither R0 nor R5. R2 also goes
// off with an open wage-slip tab, R4 needs that tab with data, and R5 needs the calculation window
// visible on its first page. With tab, data and recalculation all set, just R0 is left.
const RuleRow kRuleRows[] = {
    {"idle", Idle(), true, true, true, true, false, false},
    {"recalculating", With([](CommandState& s) { s.recalculation = true; }), true, false, false, false, false, false},
    {"wage-slip tab without data", With([](CommandState& s) { s.wageSlipTabOpen = true; }),
     true, true, false, true, false, false},
    {"wage-slip tab with data", With([](CommandState& s) { s.wageSlipTabOpen = s.wageSlipHasData = true; }),
     true, true, false, true, true, false},
    {"wage-slip data while recalculating",
     With([](CommandState& s) { s.wageSlipTabOpen = s.wageSlipHasData = s.recalculation = true; }),
     true, false, false, false, false, false},
    {"calculation window on its first page", With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = true; }),
     true, true, true, true, false, true},
    {"calculation window on a result page", With([](CommandState& s) { s.calcWindowVisible = true; }),
     true, true, true, true, false, false},
    {"hidden calculation window", With([](CommandState& s) { s.calcFirstPage = true; }),
     true, true, true, true, false, false},
    {"calculation window beside the wage-slip tab",
     With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.wageSlipTabOpen = true; }),
     true, true, false, true, false, false},
    {"calculation window while recalculating",
     With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.recalculation = true; }),
     true, false, false, false, false, true},
};

}  // namespace

TEST(CommandRules, EachRuleEnablesByTheProgramState) {
    for (const RuleRow& row : kRuleRows) {
        SCOPED_TRACE(row.name);
        // Reads the enabled half alone; a wrong check mark would pass unnoticed here.
        EXPECT_EQ(EvaluateRule(CommandRule::R0, row.state).enabled, row.r0);
        EXPECT_EQ(EvaluateRule(CommandRule::R1, row.state).enabled, row.r1);
        EXPECT_EQ(EvaluateRule(CommandRule::R2, row.state).enabled, row.r2);
        EXPECT_EQ(EvaluateRule(CommandRule::R3, row.state).enabled, row.r3);
        EXPECT_EQ(EvaluateRule(CommandRule::R4, row.state).enabled, row.r4);
        EXPECT_EQ(EvaluateRule(CommandRule::R5, row.state).enabled, row.r5);
        // A report that also follows R2 needs both.
        EXPECT_EQ(EvaluateRule(CommandRule::R3R2, row.state).enabled, row.r3 && row.r2);
    }
}

// The check mark is independent of being enabled: a report tab that is open while recalculating
// gives {false, true}, greyed but still checked.
TEST(CommandRules, ChecksFollowTheWindowsAndTabsTheyStandFor) {
    struct Row {
        const char* name;
        CommandRule rule;
        CommandState state;
        // Enabled first, then checked.
        CommandLook look;
    };
    // No row sets a direction, and with the window on its first page gross to net is checked while
    // net to gross is not. Without the window gross to net loses its check as well as being
    // disabled.
    const Row rows[] = {
        {"report tab open", CommandRule::R3, With([](CommandState& s) { s.reportViewExists = true; }), {true, true}},
        {"report tab open while recalculating", CommandRule::R3,
         With([](CommandState& s) { s.reportViewExists = s.recalculation = true; }), {false, true}},
        {"report tab closed", CommandRule::R3, Idle(), {true, false}},
        {"R2 report beside the wage-slip tab", CommandRule::R3R2,
         With([](CommandState& s) { s.reportViewExists = s.wageSlipTabOpen = true; }), {false, true}},
        {"calculation window visible", CommandRule::CalcWindow, With([](CommandState& s) { s.calcWindowVisible = true; }),
         {true, true}},
        {"calculation window hidden", CommandRule::CalcWindow, Idle(), {true, false}},
        {"gross to net chosen", CommandRule::GrossToNet,
         With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = true; }), {true, true}},
        {"net to gross not chosen", CommandRule::NetToGross,
         With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = true; }), {true, false}},
        {"direction while recalculating", CommandRule::GrossToNet,
         With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.recalculation = true; }), {false, true}},
        {"direction without calculation window", CommandRule::GrossToNet, Idle(), {false, false}},
        {"wage-slip import beside its tab", CommandRule::WageSlipOpen,
         With([](CommandState& s) { s.wageSlipTabOpen = true; }), {false, false}},
        {"toolbar shown", CommandRule::ToolbarView, With([](CommandState& s) { s.toolbarVisible = true; }), {true, true}},
        {"status bar hidden", CommandRule::StatusBarView, Idle(), {true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EvaluateRule(row.rule, row.state), row.look);
    }
}

// Save has two ways to be enabled: the calculation window ready for input, or wage-slip data
// present even when another tab is in front. Print asks less of the window, which just has to be
// visible, but more of the wage slip, which has to be shown.
TEST(CommandRules, SavePrintAndTheAnnualViewFollowWindowPageAndModule) {
    struct Row {
        const char* name;
        CommandState state;
        CommandLook save, print, annual;
    };
    // The full set of flags Save needs from the window. The rows for a hidden window, a result
    // page, the annual grid and no employee each leave one of them out, and Save goes off each
    // time.
    const auto window = [](CommandState& s) {
        s.calcWindowVisible = s.calcFirstPage = s.payGridVisible = s.employeeChosen = true;
    };
    const Row rows[] = {
        {"no window", Idle(), {false, false}, {false, false}, {true, false}},
        {"window with grid and employee", With(window), {true, false}, {true, false}, {true, false}},
        {"window hidden", With([](CommandState& s) { s.calcFirstPage = s.payGridVisible = s.employeeChosen = true; }),
         {false, false}, {false, false}, {true, false}},
        {"window on a result page", With([](CommandState& s) { s.calcWindowVisible = s.payGridVisible = s.employeeChosen = true; }),
         {false, false}, {true, false}, {true, false}},
        {"annual grid shown", With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.employeeChosen = s.annualView = true; }),
         {false, false}, {true, false}, {true, true}},
        {"annual view of a hidden window", With([](CommandState& s) { s.annualView = true; }),
         {false, false}, {false, false}, {true, false}},
        {"no employee chosen", With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.payGridVisible = true; }),
         {false, false}, {true, false}, {true, false}},
        {"recalculating", With([](CommandState& s) { s.calcWindowVisible = s.calcFirstPage = s.payGridVisible = s.employeeChosen = s.recalculation = true; }),
         {true, false}, {true, false}, {false, false}},
        {"wage-slip tab without data", With([](CommandState& s) {
             // Save's full set plus the open tab: without data the tab blocks Save, while Print
             // stays enabled through the visible window.
             s.calcWindowVisible = s.calcFirstPage = s.payGridVisible = s.employeeChosen = s.wageSlipTabOpen = true;
         }),
         {false, false}, {true, false}, {true, false}},
        {"wage-slip data on another tab", With([](CommandState& s) { s.wageSlipTabOpen = s.wageSlipHasData = true; }),
         {true, false}, {false, false}, {true, false}},
        {"wage slip shown", With([](CommandState& s) { s.wageSlipTabOpen = s.wageSlipHasData = s.wageSlipShown = true; }),
         {true, false}, {true, false}, {true, false}},
        {"report view that prints", With([](CommandState& s) { s.currentViewPrints = true; }),
         {false, false}, {true, false}, {true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Save and Print expect no check mark in any row, so one appearing would fail here too.
        EXPECT_EQ(EvaluateRule(CommandRule::Save, row.state), row.save);
        EXPECT_EQ(EvaluateRule(CommandRule::Print, row.state), row.print);
        // Enabled unless recalculating; checked when the annual view is on and the window is
        // visible, so a hidden window gives {true, false}.
        EXPECT_EQ(EvaluateRule(CommandRule::AnnualView, row.state), row.annual);
    }
}
