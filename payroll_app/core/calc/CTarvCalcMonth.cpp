// The month from gross to net: the fixed order of the steps, the deductions and the net pay.

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

// The rule period from which the part-time-before-retirement SV of the employer counts as pay.
constexpr int kDGSVAltersteilzeitAb = 201101;

}  // namespace

int CTarvCalc::CalcMonat() {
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
    return CalcBruttobezug(false) - RoundValue(SZAnteilMonat, 2) + Zukunftssicherung + BuakBezug + atz +
           SachbezugGesamt;
}
