#include "payroll_app/core/calc/CalcMonatsentgelt.h"

#include <memory>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

void CalcMonatsentgelt(CTarvCalc& calc, const CTarvCalc& program) {
    // Read before calc changes: program may be calc.
    const int programJahr = program.Jahr;
    const int programAbrbis = program.Abrbis;
    const int programBundesland = program.Bundesland;

    const auto full = std::make_unique<CTarvCalc>();
    full->Reset();
    full->SetAbrechnungsjahr(calc.Jahr);
    full->SetAbrechnungsmonat(calc.Monat);
    full->SetAbrechnungsvontag(1);
    full->SetAbrechnungsbistag(DaysOfMonth(calc.Monat, calc.Jahr));
    full->SetZeitraum(programJahr, calc.Monat, 1, programAbrbis);
    full->Bundesland = programBundesland;
    full->SvSymbol = calc.SvSymbol;
    full->Alleinverdiener = calc.Alleinverdiener;
    full->Kinder = calc.Kinder;
    full->Pendlerpauschale = calc.Pendlerpauschale;
    if (calc.Pendlerpauschale != 0) {
        full->Zumutbar = calc.Zumutbar;
        full->Kilometer = calc.Kilometer;
        full->PendlerpauschaleEinschleifung = calc.PendlerpauschaleEinschleifung;
        full->KilometerPendlereuro = calc.KilometerPendlereuro;
    }
    full->LoadParameter(0);
    full->SetBezug(calc.LfdBezug + calc.Zulagen + calc.Provision + calc.AndererBezug);
    full->SetSachbezugGesamt(calc.AbfSachbezug);
    full->SetSchmutzzulage(calc.Schmutz);
    full->LStfrei = calc.LStfrei;
    full->SetAufwandLStpflichtig(0, calc.Aufwand);
    full->SetLSt68SVpflichtigGesamt(calc.LSt68pflichtig);
    full->SetLStpflichtigSVfreiGesamt(calc.LStpflichtigSVfrei);
    full->SetLStSVpflichtigGesamt(calc.LStSVpflichtig);
    full->CalcMonat();

    calc.SetAbrechnungsvontag(calc.Abrvon);
    calc.SetAbrechnungsbistag(calc.Abrbis);
    calc.CalcMonat();
    // The social-plan part taxed with current pay belongs to the month's base.
    calc.LStBemessungMonat = full->LStBemessung + full->SozialplanTarif;
}
