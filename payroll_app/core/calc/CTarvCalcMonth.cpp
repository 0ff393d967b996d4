// The month from gross to net: the fixed order of the steps, the deductions and the net pay.

#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "shared/NumericHelpers.h"

namespace {

// The rule period from which the part-time-before-retirement SV of the employer counts as pay.
constexpr int kDGSVAltersteilzeitAb = 201101;

}  // namespace

int CTarvCalc::CalcMonat() {
    if (!calc_legal::KnowsYear(Jahr)) {
        // No year's values may stand in for a year whose law the calculator does not know: the
        // month's amounts stay empty.
        Bruttobezug = SVBemessung = SVSZBemessung = SVBemessungLfd = SVSZBemessungGesamt = 0;
        SVLfd = SVSZ = LSt = LStSZ = LStBemessung = LStSZBemessung = Familienbonus = eCardBetrag = 0;
        Abzuegegesamt = Nettobezug = 0;
        DGSV = DGSVSZ = DBBemessung = DB = DZ = KommStBemessung = KommSt = MVBeitrag = 0;
        return kMonatOhneRegeln;
    }
    CalcPendlerpauschale();
    CalcUeberstunden();
    CalcMehrstunden();
    CalcSZSummen();
    CalcBruttobezug(true);
    CalcVergleich();
    CalcKuendigungsentschaedigung();
    CalcBemessungen();
    CalcSZSV();
    CalcSZFreibetrag();
    CalcLStSZ();
    CalcLStSonstBezTarif(1);
    CalcAbzuegeGesamt();
    CalcNettobezug();
    return CalcDGAbgaben();
}

double CTarvCalc::CalcAbzuegeGesamt() {
    Abzuegegesamt = RoundValue(eCardBetrag + SonstAbzuegeGesamt, 2) + RoundValue(LStSonstBezuege, 2) +
                    RoundValue(Betriebsrat, 2) + RoundValue(Gewerkschaft, 2) + RoundValue(LStSZ, 2) +
                    RoundValue(LSt, 2) + SVZusatz3 + SVZusatz2 + SVZusatz1 + SVLfd + SVSZ;
    return Abzuegegesamt;
}

// Not clamped: deductions above the pay give a negative net.
double CTarvCalc::CalcNettobezug() {
    Nettobezug = Bruttobezug + GetAufwandLStfreiGesamt() - Abzuegegesamt;
    return Nettobezug;
}

double CTarvCalc::GetBruttobezugGesamt() {
    const double atz = ParamZeitraum >= kDGSVAltersteilzeitAb ? DGSVAltersteilzeit : 0.0;
    // The bonuses the law grants stay out of the annual sixth.
    return CalcBruttobezug(false) - RoundValue(SZAnteilMonat, 2) + Zukunftssicherung + BuakBezug + atz +
           SachbezugGesamt - PraemieOhneSechstel;
}

std::string CTarvCalc::OhneRegelnText(int year) {
    return "Für das Jahr " + std::to_string(year) + " sind keine gesetzlichen Werte hinterlegt; Tarvenza rechnet bis " +
           std::to_string(calc_legal::kLastRuleYear) + ". Der Monat wird nicht abgerechnet.";
}
