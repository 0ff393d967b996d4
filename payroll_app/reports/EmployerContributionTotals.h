#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/Money.h"

class CTarvCalc;

// What the employer owes for a month, without widgets: the sums of the employer-contribution total
// dialog, the lines of its grid sheets, and the values the employer-contribution lists take from
// one computed month.

// The amounts of one grid sheet, block by block. Fund payments are positive here; their rows show
// them negative. Block sums and the total cost are formed from these parts when the lines are made.
// Every amount is summed exactly over the employees (the employer's SV share of a month is kept
// unrounded from 2002) and rounded to the cent once, when its line is made.
struct DgaAmounts {
    ShareSum dnBem, dnSv;
    ShareSum swBem, sw;
    ShareSum dgBem, dg;
    ShareSum svBuak, n80;
    ShareSum bvBem, bv;
    ShareSum dbBem, db;
    ShareSum dzBem, dz;
    ShareSum faBuak;  // DB and DZ paid by the fund
    ShareSum lst;
    ShareSum kommBem, komm, kommBuak, ubahn;
    ShareSum brutto, aufwand, sachbezug;

    DgaAmounts& operator+=(const DgaAmounts& other);
};

// The month's sums over every employee, with the liabilities the minor-amount rule needs.
struct DgaTotals {
    DgaAmounts amounts;
    bool dbLiable = false;
    bool dzLiable = false;
    bool kommLiable = false;
    int rows = 0;  // stored months added
};

// Adds a month that c has just computed (CalcMonat).
void AddDgaMonth(DgaTotals& totals, const CTarvCalc& c);

// The recalculation block's changes (new minus old), in the same places as the month's amounts.
// The fund row of the tax office takes the change of both fund pairs, DB and DZ.
DgaAmounts DgaRecalculationChange(const CTarvCalc& c);

// The minor-amount rule's parameters, read from a calculator on the month's period.
struct BagatellParameters {
    double grenze = 0;
    double abzug = 0;
    double dbRate = 0;
    double dzRate = 0;
    double kommRate = 0;
};
BagatellParameters BagatellParametersOf(const CTarvCalc& c);

// The rule can apply when one of the DB, DZ and municipal-tax bases is at most the threshold.
bool IsBagatellApplicable(const DgaTotals& totals, const BagatellParameters& p);
// Reduces each base at most the threshold by the deduction (not below 0) and recomputes DB, DZ
// (both 0 for a new business) and the municipal tax on them.
void ApplyBagatell(DgaTotals& totals, const BagatellParameters& p, bool neufoeg);

// The rows a month's grid holds beside the fixed ones; the same on every sheet.
struct DgaOptionalRows {
    bool sw = false;
    bool svBuak = false;
    bool n80 = false;
    bool faBuak = false;
    bool kommBuak = false;

    // The bits report 6 counts: 1 SV fund row, 2 tax-office fund row, 4 municipal fund row.
    int Bits() const;
    // The rows the bits do not count, in the SV block and in the total-cost block.
    int SvShift() const { return (sw ? 1 : 0) + (n80 ? 1 : 0); }
    int TotalShift() const { return n80 ? 1 : 0; }
};
// recalc: the calculator whose recalculation block the other sheets show, or nullptr.
DgaOptionalRows DgaOptionalRowsOf(const DgaAmounts& totals, const CTarvCalc* recalc);

// One grid row from row 2 on: the block name, the line and the amounts of columns 3 to 5.
struct DgaLine {
    std::string group;
    std::string label;
    std::optional<double> bem, beitrag, summe;
};

// The lines of a sheet; the last line carries the total cost in its sum column.
std::vector<DgaLine> DgaTotalLines(const DgaAmounts& a, const DgaOptionalRows& o, int year);

// The values the employer-contribution lists take from a month that c has computed, summed
// exactly over months and employees; a list shows each rounded to the cent (Shown).
struct EmployerLevyValues {
    ShareSum svDn;  // employee SV share, with the e-card fee
    ShareSum svDg;  // employer SV share with the bad-weather levy
    ShareSum n80;   // termination levy
    ShareSum bv;    // provident fund
    ShareSum lst;
    ShareSum db, dz;
    ShareSum komm, ubahn;
    ShareSum brutto, sachbezug, aufwand;

    EmployerLevyValues& operator+=(const EmployerLevyValues& other);
};
EmployerLevyValues EmployerLevyValuesOf(const CTarvCalc& c);

// An amount as a list or grid shows it: the exact sum rounded to the cent, half away from zero.
inline Money Shown(const ShareSum& amount) { return amount.Rounded(); }
