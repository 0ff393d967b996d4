#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/reports/SvStatementRules.h"
#include "shared/Money.h"

class CDb;
class CTarvCalc;

namespace sv_statement {

// One line of the group and correction block: code, bases, rate and column-7 amount.
struct Line {
    std::string code;
    double general = 0, special = 0, total = 0, rate = 0, amount = 0;
};

// Everything the form shows below its heading.
struct Statement {
    std::vector<Line> lines;  // groups, C14, N25a-e, N70, NeuFöG, A13, in this order
    std::optional<Line> b13;  // written on the row after the last line without taking a row
    std::array<double, 6> levyBase{}, levyRate{}, levyAmount{};  // in kLevies order
    std::array<int, 6> heads{};                                  // in HeadCount order
    // Column 7 of rows 37 to 42; nothing where the year has no amount.
    std::array<std::optional<double>, 6> extras{};
    double sumGeneral = 0, sumSpecial = 0;
    double grandTotal = 0;  // column 7 without A13 and B13
    double total = 0;       // cell (7,43)
};

// Collects the stored months of a contribution month and the recalculations billed in it into
// the sums of the statement. The calculator passed in is the one the caller loads and computes
// each month in; the builder reads it (and sets its symbol and period key for a rate lookup).
class Builder {
public:
    struct Lookups {
        std::function<UserSymbolFlags(int code)> userFlags;
        std::function<std::optional<int>(long adrId)> sozStellung;  // nothing: employee not found
        std::function<std::string(int code, const CTarvCalc&)> symbolText;
    };

    Builder(CTarvCalc& calc, Lookups lookups);

    // The calculator holds the computed stored month of `code` for the employee.
    void AddEmployee(int code, long adrId);
    // The calculator holds a recalculation row; the old-values step takes it off, the new adds.
    void AddRecalculation(bool newValues, int code, long adrId, int recalculatedMonth, int year, int month);
    // Every recalculation row billed in the month, each loaded into the calculator in turn: the
    // old-values step takes them off, the new-values step adds them.
    void AddBilledRecalculations(CDb& db, bool newValues, int year, int month);
    // Every recalculation row of the month year/month (whose stored months the builder holds as
    // they are now) billed from firstBilling to lastBilling (yyyymm), each loaded into the
    // calculator in turn and taken back: its new values off, its old values on. The builder then
    // holds the month as its statement was before those recalculations.
    void TakeBackRecalculations(CDb& db, int year, int month, int firstBilling, int lastBilling);

    // The lines and totals for the statement of month/year with the dialog's three amounts.
    Statement Finish(int year, int month, double malusN35, double malusN45, double feeN99) const;

private:
    // Bases are summed in whole cents: a firm's sums outgrow the range where a double still
    // carries the half cent of a rate times the sum.
    struct Group {
        std::string code;
        Money general, special;
        Rate rate;
    };
    struct Pair {
        Money general, special;
    };

    Group& GroupFor(const std::string& code, int code_, int rateRow);
    void CountHead(long adrId, const std::string& group, int step);
    void AddLevyBases(int code, Money general, Money special, Money flatRateIncrease, int sign);
    // One half of a recalculation row (the new or the old values) added (sign 1) or taken off (-1).
    void AddRecalculationValues(bool newValues, int sign, int code, long adrId, int recalculatedMonth, int year, int month);

    CTarvCalc& m_calc;
    Lookups m_lookups;
    std::vector<Group> m_groups;
    std::array<int, 6> m_heads{};
    std::array<Money, 6> m_levyBase{};
    std::array<Pair, 5> m_reduction{};  // rates 3, 2, 1, 1.2, 0.2
    std::array<Pair, 5> m_neuFoeg{};    // NeuFoeg order
    Pair m_pvBonus;
    Money m_sumGeneral, m_sumSpecial;
    Money m_eCard, m_n80, m_provident;
    Money m_a13Base, m_a13, m_b13Base, m_b13;
};

}  // namespace sv_statement
