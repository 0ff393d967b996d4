#include "payroll_app/payroll_input/InputPageRules.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvLevyTables.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/calc/PvUebernahmeTables.h"
#include "shared/NumericHelpers.h"

namespace {

// The first rule period with BUAK membership in the month's calculation.
constexpr int kBuakAbZeitraum = 201201;
constexpr int kMVAbJahr = 2003;
// Benefit lines of group 3 that the master data fill: the company car and the apartment.
constexpr int kSachbezugGruppe = 3;
constexpr int kSachbezugKfzZeile = 8;
constexpr int kSachbezugWohnungZeile = 9;

// A date as yyyymmdd for comparisons; parts of -1 compare before every real date.
int DateKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

bool IsECardExempt(int svSymbol) {
    return std::find(std::begin(calc_legal::kECardFrei), std::end(calc_legal::kECardFrei), svSymbol) !=
           std::end(calc_legal::kECardFrei);
}

// One field of the recalculation block: the old and the new member and what they take from the
// computed month.
struct AufrollungField {
    double CTarvCalc::*alt;
    double CTarvCalc::*neu;
    double (*value)(CTarvCalc&);
    // The old half's value where it differs from the new half's: the month's total as billed.
    double (*billed)(CTarvCalc&) = nullptr;
};

#define FIELD(name) [](CTarvCalc& c) { return c.name; }
const AufrollungField kAufrollungFields[] = {
    {&CTarvCalc::AufrollungDBBemalt, &CTarvCalc::AufrollungDBBemneu, FIELD(DBBemessung)},
    // DZ is levied on the DB base.
    {&CTarvCalc::AufrollungDZBemalt, &CTarvCalc::AufrollungDZBemneu, FIELD(DBBemessung)},
    {&CTarvCalc::AufrollungKomstBemalt, &CTarvCalc::AufrollungKomstBemneu, FIELD(KommStBemessung)},
    {&CTarvCalc::AufrollungDBalt, &CTarvCalc::AufrollungDBneu, FIELD(DB)},
    {&CTarvCalc::AufrollungDZalt, &CTarvCalc::AufrollungDZneu, FIELD(DZ)},
    {&CTarvCalc::AufrollungKomstalt, &CTarvCalc::AufrollungKomstneu, FIELD(KommSt)},
    {&CTarvCalc::AufrollungUBahnalt, &CTarvCalc::AufrollungUBahnneu, FIELD(UBahnAbgabe)},
    {&CTarvCalc::AufrollungDbBuakalt, &CTarvCalc::AufrollungDbBuakneu, FIELD(BuakDb)},
    {&CTarvCalc::AufrollungDzBuakalt, &CTarvCalc::AufrollungDzBuakneu, FIELD(BuakDz)},
    {&CTarvCalc::AufrollungKommStBuakalt, &CTarvCalc::AufrollungKommStBuakneu, FIELD(BuakKommSt)},
    {&CTarvCalc::AufrollungLStBemalt, &CTarvCalc::AufrollungLStBemneu, FIELD(LStBemessung)},
    {&CTarvCalc::AufrollungLStSZBemalt, &CTarvCalc::AufrollungLStSZBemneu,
     [](CTarvCalc& c) { return c.GetLStSZBemessung(); }},
    {&CTarvCalc::AufrollungLStalt, &CTarvCalc::AufrollungLStneu, FIELD(LSt)},
    {&CTarvCalc::AufrollungLStSZalt, &CTarvCalc::AufrollungLStSZneu, [](CTarvCalc& c) { return c.GetLStSZ(); }},
    {&CTarvCalc::AufrollungSVBemalt, &CTarvCalc::AufrollungSVBemneu, FIELD(SVBemessungLfd)},
    {&CTarvCalc::AufrollungSVSZBemalt, &CTarvCalc::AufrollungSVSZBemneu, FIELD(SVSZBemessungGesamt)},
    // The employee's SV of the month, split so that both parts add up to what the payslip shows.
    {&CTarvCalc::AufrollungSValt, &CTarvCalc::AufrollungSVneu, [](CTarvCalc& c) { return c.GetSVGesamt() - c.SVSZ; }},
    {&CTarvCalc::AufrollungSVSZalt, &CTarvCalc::AufrollungSVSZneu, FIELD(SVSZ)},
    {&CTarvCalc::AufrollungSVBuakalt, &CTarvCalc::AufrollungSVBuakneu,
     [](CTarvCalc& c) { return c.BuakSvDn + c.BuakSvDnSz; }},
    {&CTarvCalc::AufrollungSVDGDGBemAlt, &CTarvCalc::AufrollungSVDGDGBemNeu, FIELD(DGSVBemessung)},
    {&CTarvCalc::AufrollungDGSValt, &CTarvCalc::AufrollungDGSVneu, FIELD(DGSV)},
    {&CTarvCalc::AufrollungDGSVSZalt, &CTarvCalc::AufrollungDGSVSZneu, FIELD(DGSVSZ)},
    {&CTarvCalc::AufrollungDGSVBemalt, &CTarvCalc::AufrollungDGSVBemneu, FIELD(DGSVBemessung)},
    {&CTarvCalc::AufrollungN80Alt, &CTarvCalc::AufrollungN80Neu, FIELD(N80Betrag)},
    {&CTarvCalc::AufrollungNeuFoegBemAlt, &CTarvCalc::AufrollungNeuFoegBemNeu, FIELD(NeuFoegBemessung)},
    {&CTarvCalc::AufrollungNeuFoegSZBemAlt, &CTarvCalc::AufrollungNeuFoegSZBemNeu, FIELD(NeuFoegSZBemessung)},
    {&CTarvCalc::AufrollungMVKassealt, &CTarvCalc::AufrollungMVKasseneu, FIELD(MVBeitrag)},
    {&CTarvCalc::AufrollungMVKasseBemalt, &CTarvCalc::AufrollungMVKasseBemneu, FIELD(MVBemessung)},
    {&CTarvCalc::AufrollungSwBemalt, &CTarvCalc::AufrollungSwBemneu, FIELD(SwRest)},
    {&CTarvCalc::AufrollungSwalt, &CTarvCalc::AufrollungSwneu, FIELD(SwBeitrag)},
    {&CTarvCalc::AufrollungSachbezugalt, &CTarvCalc::AufrollungSachbezugneu, FIELD(SachbezugGesamt)},
    {&CTarvCalc::AufrollungAufwandLStFreialt, &CTarvCalc::AufrollungAufwandLStFreineu,
     [](CTarvCalc& c) { return c.GetAufwandLStfreiGesamt(); }},
    // The old half's gross and net are the month's as billed: a month an earlier calculator billed
    // may keep a total its parts no longer give, and the difference is paid from what was paid.
    {&CTarvCalc::AufrollungBruttoalt, &CTarvCalc::AufrollungBruttoneu,
     [](CTarvCalc& c) { return c.CalcBruttobezug(false); }, FIELD(Bruttobezug)},
    {&CTarvCalc::AufrollungNettoalt, &CTarvCalc::AufrollungNettoneu, [](CTarvCalc& c) { return c.CalcNettobezug(); },
     FIELD(Nettobezug)},
};
#undef FIELD

// The employee's BV-fund start and interruption.
void CopyBvFund(const EmployeeMasterData& e, CTarvCalc& calc) {
    calc.MVAbJahr = e.MVAbJahr;
    calc.MVAbMonat = e.MVAbMonat;
    calc.MVAbTag = e.MVAbTag;
    calc.Unterbrechung = e.Unterbrechung != 0 ? 1 : 0;
    calc.Unterbrechungjahr = e.Unterbrechungjahr;
    calc.Unterbrechungmonat = e.Unterbrechungmonat;
    calc.Unterbrechungtag = e.Unterbrechungtag;
    calc.Unterbrechungsgrund = e.Unterbrechnungsgrund;
    calc.Unterbrechungsbemessung = e.Unterbrechungsmvbemessung;
}

}  // namespace

void ApplyMasterDataToCalc(const EmployeeMasterData& e, bool withAmounts, CTarvCalc& calc) {
    if (calc.Jahr < kMVAbJahr) {
        calc.MVKasse = 0;
    } else {
        calc.MVKasse = e.MVKasse != 0 ? 1 : 0;
        CopyBvFund(e, calc);
    }

    calc.LStpflichtig = withAmounts ? e.Lohnsteuer : 1;
    calc.DBpflichtig = withAmounts ? e.DBpflichtig : 1;
    calc.DZpflichtig = withAmounts ? e.DZpflichtig : 1;
    calc.Kompflichtig = withAmounts ? e.Kompflichtig : 1;
    calc.Landarbeiter = withAmounts ? e.Landarbeiter : 0;
    ApplyEmployeeStatusToCalc(e, calc);

    calc.SetBezug(withAmounts ? e.Bezug : 0);
    calc.SetStunden(withAmounts ? e.Stunden : 0);
    calc.SetStundenlohn(withAmounts ? e.Stdlohn : 0);
    calc.SetLohnart(kSachbezugGruppe, kSachbezugKfzZeile, e.KFZ);
    calc.SetLohnart(kSachbezugGruppe, kSachbezugWohnungZeile, e.Wohnung);
    calc.SetFiktiveFahrtkosten(e.FiktiveFahrtkosten);
    calc.SetSachbezugGesamt(withAmounts ? e.Sachbezug + e.Wohnung + e.KFZ : 0);
    calc.SetTrinkgeldpauschale(withAmounts ? e.Trinkgeldpauschale : 0);
    calc.Svmatrix = 0;
}

bool PensionerPvReliefInMonth(const EmployeeMasterData& e, int year, int month) {
    return calc_legal::PensionerPvReliefClaimed(e.AlterspensionPV, e.AlterspensionVon, e.AlterspensionBis, year, month);
}

void ApplyEmployeeStatusToCalc(const EmployeeMasterData& e, CTarvCalc& calc) {
    calc.AlterspensionPV = PensionerPvReliefInMonth(e, calc.Jahr, calc.Monat) ? 1 : 0;
}

PageInputs InputsFromMasterData(const EmployeeMasterData& e, bool neuFoegOption, int year) {
    PageInputs in;
    // 30 is the old code of a marginal employment: every calculation takes it as 10.
    in.svSymbol = SvSymbolInUse(e.Svsymbol);
    in.pvBonus = e.PvBonus != 0;
    in.alleinverdiener = (e.Alleinerzieher != 0 ? e.Alleinerzieher : e.Alleinverdiener) != 0;
    in.pensionist = e.Pensionist != 0;
    in.nachtarbeit = e.Nachtarbeit != 0;
    in.beschraenkt = e.Steuerpflicht != 0;
    in.lstFrei = e.Lstfreibetrag;
    in.altersteilzeit = e.Altersteilzeit;
    in.neuFoeg = neuFoegOption && e.NeuFoeg != 0;
    in.buak = e.Buak != 0;
    in.bvKasse = year >= kMVAbJahr && e.MVKasse != 0;
    in.pendlerpauschale = e.Pendlerpauschale != 0;
    if (in.pendlerpauschale) {
        in.nichtZumutbar = e.Oeffentlich != 0;
        in.kilometer = e.Kilometer;
        in.einschleifung = e.PendlerpauschaleEinschleifung;
        in.kilometerPendlereuro = e.KilometerPendlereuro;
    }
    return in;
}

void WriteInputs(const PageInputs& in, const EmployeeMasterData* employee, CTarvCalc& calc, CTarvCalc& calcJahr) {
    calc.SetAbrechnungsvontag(in.fromDay);
    calc.SetAbrechnungsbistag(in.toDay);
    for (CTarvCalc* c : {&calc, &calcJahr}) {
        c->SvSymbol = in.svSymbol;
        c->PvBonus = in.pvBonus;
        c->Alleinverdiener = in.alleinverdiener;
        c->Kinder = in.kinder;
        c->Pensionist = in.pensionist;
        c->SetNachtarbeit(in.nachtarbeit);
        c->Beschraenkt = in.beschraenkt;
        c->LStfrei = in.lstFrei;
        c->Pendlerpauschale = in.pendlerpauschale;
        c->Zumutbar = in.nichtZumutbar;
        c->Kilometer = in.kilometer;
        c->UBahn = in.uBahn;
        c->MVKasse = in.bvKasse ? 1 : 0;
        c->NeuFoeg = in.neuFoeg;
        c->Buak = in.buak && c->ParamZeitraum >= kBuakAbZeitraum;
        c->AnzahlBezuege = in.anzahlBezuege;
        c->Altersteilzeit = in.altersteilzeit;
        c->Zukunftssicherung = in.zukunftssicherung;
    }
    calc.PendlerpauschaleEinschleifung = in.einschleifung;
    calc.KilometerPendlereuro = in.kilometerPendlereuro;
    calcJahr.OhneUeberstundenIteration = in.szInklUeberstunden;
    // Whether the month is the employee's exit month; a month without an employee has no exit.
    calc.AustrittImMonat = employee != nullptr && LeavesInMonth(*employee, calc.Jahr, calc.Monat) ? 1 : 0;

    if (in.bvKasse) {
        calcJahr.MVAbJahr = calcJahr.Jahr;
        calcJahr.MVAbMonat = 1;
        calcJahr.MVAbTag = 1;
        if (employee == nullptr) {
            calc.MVAbJahr = calc.Jahr;
            calc.MVAbMonat = 1;
            calc.MVAbTag = 1;
            calc.Unterbrechung = 0;
            calc.Unterbrechungsbemessung = 0;
        } else {
            CopyBvFund(*employee, calc);
        }
    }
}

void ApplyECardFee(const EmployeeMasterData& e, CTarvCalc& calc) {
    if (calc.Monat != calc_legal::kECardMonat || calc.Jahr < calc_legal::kECardAbJahr) return;
    calc.eCardBetrag = 0;
    calc.eCardAnzahl = 0;
    const int cutOff = DateKey(calc.Jahr, calc_legal::kECardMonat, calc_legal::kECardAbTag);
    if (DateKey(e.EintrittJahr, e.EintrittMonat, e.EintrittTag) > cutOff) return;
    int count = std::max(e.eCardAnzahl, 0);
    if (IsECardExempt(calc.SvSymbol)) count = 0;
    // Interrupted on the day the fee falls due or before it: not insured then.
    if (e.Unterbrechung != 0 &&
        DateKey(e.Unterbrechungjahr, e.Unterbrechungmonat, e.Unterbrechungtag) <= cutOff) {
        count = 0;
    }
    // Left before the day the fee falls due: not insured then either. An exit before the entry
    // belongs to an earlier employment.
    const int exit = DateKey(e.AustrittJahr, e.AustrittMonat, e.AustrittTag);
    if (e.Ausgetreten != 0 && exit < cutOff && exit >= DateKey(e.EintrittJahr, e.EintrittMonat, e.EintrittTag)) {
        count = 0;
    }
    calc.eCardAnzahl = count;
    calc.eCardBetrag = RoundValue(count * calc.eCardGebuehr, 2);
}

FundChoice ConstructionWorkerRule(int svSymbol, const EmployeeMasterData* e, const CTarvCalc& calc,
                                  FundChoice current) {
    FundChoice choice = current;
    if (calc.IsBauarbeiter(svSymbol)) {
        if (e == nullptr || e->Buak != 0) choice.buak = true;
        if (e == nullptr || e->MVKasse == 0) choice.bvKasse = false;
    } else {
        if (e == nullptr || e->Buak == 0) choice.buak = false;
        if (e == nullptr || e->MVKasse != 0) choice.bvKasse = true;
    }
    return choice;
}

bool HasLeftBy(const EmployeeMasterData& e, int year, int month) {
    if (e.Ausgetreten == 0) return false;
    return std::tie(e.AustrittJahr, e.AustrittMonat) <= std::tie(year, month);
}

bool LeavesInMonth(const EmployeeMasterData& e, int year, int month) {
    return e.Ausgetreten != 0 && e.AustrittJahr == year && e.AustrittMonat == month;
}

bool EntersAfter(const EmployeeMasterData& e, int year, int month) {
    return std::tie(e.EintrittJahr, e.EintrittMonat) > std::tie(year, month);
}

void FillAufrollungHeader(CTarvCalc& calc, int month, int year, int billingMonth, int billingYear) {
    calc.AufrollungMonat = month;
    calc.AufrollungJahr = year;
    calc.AufrollungAbrMonat = billingMonth;
    calc.AufrollungAbrJahr = billingYear;
}

void FillAufrollungAlt(CTarvCalc& calc) {
    calc.AufrollungSVSymbolalt = calc.SvSymbol;
    for (const AufrollungField& field : kAufrollungFields) {
        calc.*field.alt = field.billed != nullptr ? field.billed(calc) : field.value(calc);
    }
}

void CopyAufrollungAlt(const CTarvCalc& from, CTarvCalc& to) {
    to.AufrollungSVSymbolalt = from.AufrollungSVSymbolalt;
    for (const AufrollungField& field : kAufrollungFields) to.*field.alt = from.*field.alt;
}

void FillAufrollungNeu(CTarvCalc& calc) {
    calc.AufrollungSVSymbolneu = calc.SvSymbol;
    for (const AufrollungField& field : kAufrollungFields) calc.*field.neu = field.value(calc);
}
