#pragma once

#include <array>
#include <string>

class CTarvCalc;

// The amounts of one computed month as the payroll account and the payroll-account export list
// them. Plain functions over a calculator that holds the computed month; they read it (the
// computing getters refresh sums the month already holds) and change no input. The gross, the
// deductions and the net are the month's own, as billed, never summed again from their parts.
namespace payroll_account {

// The account grid's rows, from 2 to 58; index = grid row.
inline constexpr int kAccountRows = 58;
// From 2019 the account shows the credits the wage tax is net of in a block of their own: a gap,
// the heading, the commuter euro and the Familienbonus Plus. Earlier years hide the block.
inline constexpr int kCreditsGapRow = 45;
inline constexpr int kCreditsHeadingRow = 46;
inline constexpr int kPendlereuroRow = 47;
inline constexpr int kFamilienbonusRow = 48;
inline constexpr int kCreditsFromYear = 2019;
// The tax-free bonuses (the law wants them on the account) in a block of their own: a gap, the
// heading, one row per kind (calc_legal::PraemieArt) and the part of them free of wage tax. An
// account of a year without any bonus hides the block and looks as it always did.
inline constexpr int kPraemienGapRow = 49;
inline constexpr int kPraemienHeadingRow = 50;
inline constexpr int kPraemieFirstRow = 51;  // + the kind
inline constexpr int kPraemieLStFreiRow = 56;
// The gap above the program's name in the last row.
inline constexpr int kFooterGapRow = 57;
struct AccountMonth {
    std::array<double, kAccountRows + 1> value{};  // numeric rows; 0 elsewhere
    bool soleEarner = false;                       // row 25
    int children = 0;
};
AccountMonth AccountMonthOf(CTarvCalc& c);
// The numeric rows of the account, in grid order.
bool IsAmountRow(int row);
// Row 25's text for a month.
std::string SoleEarnerText(bool soleEarner, int children);
// The caption of an account row (with its leading blanks); empty for rows without one.
std::string AccountCaption(int row, int year);

// The export's 38 rows, from 0.
inline constexpr int kExportRows = 38;
inline constexpr int kExportSoleEarnerRow = 19;
std::array<double, kExportRows> ExportMonthOf(CTarvCalc& c);
std::string ExportCaption(int row, int year);

// The SV bases of the annual contribution-base statement: the general base without and the base
// of the special payments.
double GeneralContributionBase(const CTarvCalc& c);
double SpecialContributionBase(const CTarvCalc& c);

}  // namespace payroll_account
