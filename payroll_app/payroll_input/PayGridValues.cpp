/*
 * Maps grid rows to calculator fields in both directions, for the monthly and the annual grid. The
 * display functions read or compute a row's amount. For a typed amount there are two steps: the
 * clearing function drops the detail that the amount replaces and reports it, and the apply
 * function stores the amount. Clearing belongs first, because it also changes fields that the
 * apply step reads or would otherwise overwrite. Row numbers are the link between the functions,
 * so a moved row must be changed in all of them.
 */
#include "payroll_app/payroll_input/PayGridValues.h"

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

const char kHoursCleared[] = "Eingegebene Stunden und eingebener Lohn/Gehalt werden gelöscht";
const char kLinesCleared[] = "Eingegebene Lohnarten werden gelöscht";
const char kDeductionsCleared[] = "Eingegebene sonstige Abzüge werden gelöscht";

// The pay-line group whose total a row of the monthly grid shows; 0 for other rows.
int LohnartGroupOfRow(int row) {
    switch (row) {
    case 3: return 1;
    case 4: return 2;
    case 6: return 3;
    case 8: return 4;
    default: return 0;
    }
}

}  // namespace

// Row 12 has no case and gives 0 like a row out of range. Several rows call the calculator's own
// methods, which is why it is taken by non-const reference.
double MonthlyGridAmount(CTarvCalc& c, int row) {
    switch (row) {
    case 1: return c.Bezug + c.TeilentgeltBezug + c.TeilentgeltBezugsvfrei + c.SwAnteil;
    case 2: return c.CalcUeberstundenGesamt() + c.CalcMehrstundenGesamt();
    case 3: return c.LStSvpflichtigGesamt;
    case 4: return c.LSt68SvpflichtigGesamt;
    case 5: return c.Schmutzzulage;
    case 6: return c.SachbezugGesamt;
    case 7: return c.Altersteilzeit + c.Trinkgeldpauschale + c.Zukunftssicherung;
    case 8: return c.LStpflichtigSvfreiGesamt;
    case 9: return c.SZAnteilMonat;
    case 10: return c.GetAufwandLStpflichtigGesamt();
    case 11: return c.CalcBruttobezug(false);
    case 13: return c.GetSVGesamt();
    // The current-pay tax holds its supplement already.
    case 14: return c.LSt + c.GetLStSZ() + RoundValue(c.LStSonstBezuege, 2);
    case 15: return c.Gewerkschaft;
    case 16: return c.Betriebsrat;
    case 17: return c.SonstAbzuegeGesamt;
    case 18: return c.CalcAbzuegeGesamt();
    case 19: return c.GetAufwandLStfreiGesamt();
    case 20: return c.Nettobezug;
    default: return 0;
    }
}

double AnnualGridAmount(CTarvCalc& c, int row) {
    switch (row) {
    case 1: return c.Jahresbrutto;
    case 2: return c.CalcUeberstundenJahr() + c.CalcMehrstundenJahr();
    case 3: return c.SachbezugJahr;
    case 4: return c.JahresSV + c.JahresSVSZ;
    case 5: return c.JahresLSt + c.JahresLStSZ;
    case 6: return c.JahresGewerkschaft;
    case 7: return c.JahresBetriebsrat;
    case 8: return c.JahresAbzuege;
    case 9: return c.JahresAufwandLStfrei;
    case 10: return c.CalcJahresNetto();
    case 13: return c.Jahresbrutto;
    case 14: return c.JahresAufwandLStfrei;
    case 15: return c.SachbezugJahr;
    case 16: return c.JahresDGSV;
    case 17: return c.JahresMV;
    case 18: return c.JahresDB + c.JahresDZ;
    case 19: return c.JahresKommSt + c.JahresUBahn;
    // The total is formed by calling this function again for rows 13 to 19, so it follows a change
    // to one of those rows by itself. Row 20 must stay outside the loop, or the call would never
    // end.
    case 20: {
        double total = 0;
        for (int r = 13; r <= 19; ++r) total += AnnualGridAmount(c, r);
        return total;
    }
    default: return 0;
    }
}

std::string ClearBeforeMonthlyAmount(CTarvCalc& c, int row) {
    if (row == 1) {
        // One non-zero field is enough to clear the whole set; with all four at zero there is no
        // message. The day counts are not tested but are reset along with the amounts.
        if (c.Stunden == 0 && c.Stundenlohn == 0 && c.TeilentgeltBezug == 0 && c.TeilentgeltBezugsvfrei == 0) return {};
        c.SetStunden(0);
        c.SetStundenlohn(0);
        c.TeilentgeltBezug = c.TeilentgeltBezugsvfrei = 0;
        c.TeilentgeltTage = c.TeilentgeltTagesvfrei = 0;
        return kHoursCleared;
    }
    if (const int group = LohnartGroupOfRow(row); group != 0) {
        if (!c.HasLohnarten(group)) return {};
        c.ClearLohnarten(group);
        // Group 3 is the row 6 total; its fictitious travel costs are held apart from the pay
        // lines and need their own reset.
        if (group == 3) c.SetFiktiveFahrtkosten(0);
        return kLinesCleared;
    }
    if (row == 17 && c.HasSonstAbzuege()) {
        c.ClearSonstAbzuege();
        return kDeductionsCleared;
    }
    return {};
}

std::string ClearBeforeAnnualAmount(CTarvCalc& c, int row) {
    // Unlike the monthly version, this looks at hours and hourly wage alone and leaves the
    // TeilentgeltBezug fields untouched.
    if (row != 1 || (c.Stunden == 0 && c.Stundenlohn == 0)) return {};
    c.SetStunden(0);
    c.SetStundenlohn(0);
    return kHoursCleared;
}

// The two switches are set whatever the row, even for one that takes no amount. Rows that are
// computed, such as 2, 7 or 18, fall to the default and drop the typed value.
void ApplyMonthlyAmount(CTarvCalc& c, int row, double x, int ueberstundenFix, int mehrstundenFix) {
    c.UeberstundenFix = ueberstundenFix;
    c.MehrstundenFix = mehrstundenFix;
    switch (row) {
    // Reverses the row 1 sum of MonthlyGridAmount, so that the row shows the typed total again:
    // 3000 typed with a SwAnteil of 100 and no TeilentgeltBezug parts stores 2900.
    case 1: c.SetBezug(x - c.SwAnteil - c.TeilentgeltBezug - c.TeilentgeltBezugsvfrei); break;
    case 3: c.SetLStSVpflichtigGesamt(x); break;
    case 4: c.SetLSt68SVpflichtigGesamt(x); break;
    case 5: c.SetSchmutzzulage(x); break;
    case 6: c.SetSachbezugGesamt(x); break;
    case 8: c.SetLStpflichtigSVfreiGesamt(x); break;
    case 15: c.Gewerkschaft = x; break;
    case 16: c.Betriebsrat = x; break;
    case 17: c.SonstAbzuegeGesamt = x; break;
    default: break;
    }
}

// Rows 3, 6, 7 and 9 also pass a twelfth on to the monthly field, so 1200 a year becomes 100 a
// month. Row 1 sets the annual gross alone.
void ApplyAnnualAmount(CTarvCalc& c, int row, double x) {
    c.UeberstundenFix = 0;
    c.MehrstundenFix = 0;
    switch (row) {
    case 1: c.Jahresbrutto = x; break;
    case 3:
        c.SetSachbezugJahr(x);
        c.SetSachbezugGesamt(x / 12);
        break;
    case 6:
        c.JahresGewerkschaft = x;
        c.Gewerkschaft = x / 12;
        break;
    case 7:
        c.JahresBetriebsrat = x;
        c.Betriebsrat = x / 12;
        break;
    case 9:
        c.JahresAufwandLStfrei = x;
        c.SetAufwandGesamt(x / 12);
        break;
    default: break;
    }
}
