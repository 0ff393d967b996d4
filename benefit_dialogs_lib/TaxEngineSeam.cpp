#include "benefit_dialogs_lib/TaxEngineSeam.h"

namespace dorvani {

void RequestTaxFromEngine(CQELBerechnung& calculation, CQELLohn& taxCase) {
    calculation.Request(CQELBerechnung::enCalcLSt, taxCase);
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
