#include "benefit_dialogs_lib/TaxEngineSeam.h"

#include <algorithm>

#include "shared/NumericHelpers.h"

namespace dorvani {

void RequestTaxFromEngine(CQELBerechnung& calculation, CQELLohn& taxCase) {
    calculation.Request(CQELBerechnung::enCalcLSt, taxCase);
}

double FamilienbonusOfPeriod(int year, int month, int days, const FamilienbonusKinder& children) {
    return CQELBerechnung::FamilienbonusTage(year, month, days, children.under18, children.from18, children.percent);
}

double FamilienbonusOfYear(int year, const FamilienbonusKinder& children) {
    double bonus = 0;
    for (int month = 1; month <= 12; ++month) {
        bonus += CQELBerechnung::FamilienbonusMonat(year, month, children.under18, children.from18, children.percent);
    }
    return RoundValue(bonus, 2);
}

double LessFamilienbonus(double tax, double bonus) {
    return bonus > 0 ? RoundValue(tax - std::min(bonus, std::max(tax, 0.0)), 2) : tax;
}

double RunTax(CQELBerechnung& calculation, CQELLohn& taxCase, const TaxRunInput& input, bool soleEarner,
              const TaxRequest& request) {
    calculation.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(input.year),
                           static_cast<unsigned>(input.month));
    taxCase.Initialize();
    taxCase.SetEinkommensteuer(input.incomeTax);
    // The period setters count the days of the period themselves: the days come after them.
    taxCase.GetLohnGehalt().SetAbrechnungsjahr(input.year);
    taxCase.GetLohnGehalt().SetAbrechnungsmonat(input.month);
    taxCase.GetLohnGehalt().SetLStTage(input.days);
    taxCase.SetAnzahlKinder(input.children);
    if (!input.incomeTax) {
        taxCase.SetPendlereuroKm(input.commuterKm);
        taxCase.SetPendlereuroStufen(input.commuterSteps);
    }
    taxCase.SetLStBemessung(input.base);
    // The allowance of the period follows from the wage-tax days set above.
    if (!input.incomeTax) taxCase.CalcLStFreibetrag(input.monthlyAllowance);
    taxCase.AccessLohnParameter().AVAB = soleEarner ? 1 : 0;
    taxCase.AccessLohnParameter().Pensionsbezug = input.pension ? 1 : 0;
    request(calculation, taxCase);
    return taxCase.GetLSt();
}

}  // namespace dorvani
