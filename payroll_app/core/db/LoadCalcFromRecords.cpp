#include "payroll_app/core/db/LoadCalcFromRecords.h"

#include <cstddef>
#include <tuple>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationColumns.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/StoredMonthInputs.h"
#include "shared/NumericHelpers.h"

using namespace calculation_columns;

namespace {

void SetPeriod(const CAbrRs& b, CTarvCalc& c) {
    c.SetAbrechnungsjahr(b.Jahr);
    c.SetAbrechnungsmonat(b.Monat);
}

void SetBillingDays(const CAbrRs& b, CTarvCalc& c) {
    c.SetAbrechnungsbistag(b.Abrbis);
    c.SetAbrechnungsvontag(b.Abrvon);
}

}  // namespace

namespace {

static_assert(kStoredKinderMax == std::tuple_size_v<decltype(CTarvCalc::FamilienbonusKindGeburt)>);

unsigned LoadCalc(const CAbrRs& b, const CErgRs* e, CTarvCalc& c, CalculationRecords& records,
                  const StoredMonthLookups* known) {
    if (e != nullptr) {
        c.Sonderzahlungstext = e->GetSonderzahlungstext();
        c.Bezugstext = e->GetBezugstext();
    }
    c.AdrId = b.AdrId;
    c.Svmatrix = b.Svmatrix;
    SetPeriod(b, c);
    // The day counts that the billing days recompute depend on these two.
    c.TeilentgeltTagesvfrei = b.TeilentgeltTagesvfrei;
    c.BuakLStTage = b.BuakLStTage;
    SetBillingDays(b, c);
    c.SvSymbol = SvSymbolInUse(b.Svsymbol);

    c.PvBonus = b.PvBonus;
    c.Alleinverdiener = b.Alleinverdiener;
    c.Kinder = b.Kinder;
    c.Pensionist = b.Pensionist;
    c.SetNachtarbeit(b.Nachtarbeit);
    c.Beschraenkt = b.Beschraenkt;
    c.LStfrei = b.LStfrei;
    c.Pendlerpauschale = b.Pendlerpauschale;
    c.NeuFoeg = b.NeuFoeg;
    c.Buak = c.ParamZeitraum >= kBuakAb ? b.Buak : 0;
    c.eCardAnzahl = b.eCardAnzahl;
    c.eCardBetrag = b.eCardBetrag;
    c.N80Anzahl = b.N80Anzahl;
    c.N80Betrag = b.N80Betrag;
    c.TarifAlt = b.TarifAlt;

    if (c.Pendlerpauschale == 0) {
        c.Zumutbar = 0;
        c.Kilometer = -1;
        c.PendlerpauschaleEinschleifung = 0;
        c.KilometerPendlereuro = 0;
    } else {
        c.Zumutbar = b.Zumutbar;
        c.Kilometer = b.Kilometer;
        c.PendlerpauschaleEinschleifung = b.PendlerpauschaleEinschleifung;
        c.KilometerPendlereuro = b.KilometerPendlereuro;
    }
    c.UBahn = b.UBahn;
    c.Bonus = b.Bonus;
    c.SetBonus(b.Bonus);

    c.SetStunden(b.Stunden);
    c.SetStundenlohn(b.Stundenlohn);
    c.SwStunden = b.SwStunden;
    c.SwStundenlohn = b.SwStundenlohn;
    c.SwBezug = b.SwBezug;
    c.SwAnteil = RoundValue(c.SwStundenlohn * 0.6 * c.SwStunden, 2);
    c.SwRest = c.SwBezug - c.SwAnteil;

    c.SetBezug(b.Bezug);
    c.Altersteilzeit = b.Altersteilzeit;
    c.SetSchmutzzulage(b.Schmutzzulage);
    c.SetTrinkgeldpauschale(b.Trinkgeldpauschale);
    for (const ShortColumn& s : kShorts) c.*s.field = b.*s.column;
    for (const LongColumn& l : kLongs) c.*l.field = b.*l.column;
    for (const DoubleColumn& d : kDoubles) c.*d.field = b.*d.column;

    if (c.ParamZeitraum < kVergleichAb) {
        // Notice compensation by the burden percentage; there were no settlements yet.
        c.BPTage = b.BPTage;
        c.BPLStbisher = b.BPLStbisher;
        c.BPLStbgbisher = b.BPLStbgbisher;
        c.BPKueent = b.BPKueent;
        c.BPKueentszanteil = b.BPKueentszanteil;
    } else {
        c.KueentTage = b.BPTage;
        c.Kueent = b.BPKueent;
        c.KueentSZAnteil = b.BPKueentszanteil;
        c.KueentLStBisher = b.BPLStbisher;
        c.CalcKuendigungsentschaedigung();
        c.Vergleichtage = b.Vergleichtage;
        c.Vergleichlfdbezug = b.Vergleichlfdbezug;
        c.Vergleichsz = b.Vergleichsz;
        c.VergleichSvFrei = b.VergleichSvFrei;
        c.VergleichSVBemvormonate = b.VergleichSVBemvormonate;
        c.VergleichMVAnwartschaft = b.VergleichMVAnwartschaft;
        c.CalcVergleich();
        // Both steps leave the days of their own payments behind: back to the month's.
        SetPeriod(b, c);
        SetBillingDays(b, c);
    }
    c.Zukunftssicherung = c.Jahr >= kZukunftssicherungAbJahr ? b.Zukunftssicherung : 0;
    const bool avBemessung = c.ParamZeitraum >= kAvBemessungAb;
    c.AvBemessung = avBemessung ? b.AvBemessung : 0;
    c.AvBemessungSz = avBemessung ? b.AvBemessungSz : 0;
    if (c.ParamZeitraum < kMVKasseAb) {
        c.MVKasse = 0;
        c.MVAbJahr = c.MVAbMonat = c.MVAbTag = 0;
    } else {
        c.MVKasse = b.MVKasse != 0 ? 1 : 0;
        c.MVAbJahr = b.MVAbJahr;
        c.MVAbMonat = b.MVAbMonat;
        c.MVAbTag = b.MVAbTag;
        c.Unterbrechung = b.Unterbrechung != 0 ? 1 : 0;
        c.Unterbrechungjahr = b.Unterbrechungjahr;
        c.Unterbrechungmonat = b.Unterbrechungmonat;
        c.Unterbrechungtag = b.Unterbrechungtag;
        c.Unterbrechungsgrund = b.Unterbrechungsgrund;
        c.Unterbrechungsbemessung = b.Unterbrechungsbemessung;
    }

    // The allowance lines 00 to 09; the total first, which the lines then recompute.
    c.SetAufwandGesamt(b.AufwandLStpflichtigSumme + b.AufwandLStfreiSumme);
    for (int i = 0; i < CTarvCalc::kZeilen; ++i) c.SetAufwandLStfrei(i, b.AufwandLStfrei[i]);
    for (int i = 0; i < CTarvCalc::kZeilen; ++i) c.SetAufwandLStpflichtig(i, b.AufwandLStpflichtig[i]);
    const double* const groups[CTarvCalc::kLohnartGruppen] = {b.LStSvpflichtig, b.LSt68Svpflichtig, b.Sachbezug,
                                                              b.LStpflichtigSvfrei};
    for (int group = 1; group <= CTarvCalc::kLohnartGruppen; ++group) {
        for (int i = 0; i < CTarvCalc::kZeilen; ++i) c.SetLohnart(group, i, groups[group - 1][i]);
    }
    for (int i = 0; i < CTarvCalc::kZeilen; ++i) c.SetSonstAbzug(i, b.SonstAbzuege[i]);
    // Index 10 of each family holds the group's total.
    c.SetLStSVpflichtigGesamt(b.LStSvpflichtig[CTarvCalc::kZeilen]);
    c.SetLSt68SVpflichtigGesamt(b.LSt68Svpflichtig[CTarvCalc::kZeilen]);
    c.SetSachbezugGesamt(b.Sachbezug[CTarvCalc::kZeilen]);
    c.SetLStpflichtigSVfreiGesamt(b.LStpflichtigSvfrei[CTarvCalc::kZeilen]);
    c.SonstAbzuegeGesamt = b.SonstAbzuege[CTarvCalc::kZeilen];
    c.SetFiktiveFahrtkosten(b.FiktiveFahrtkosten);
    c.SZAltersteilzeit = b.SZAltersteilzeit;

    // Special payments. Columns 05 and 06 and the severance families 1 and 2 are derived from
    // the Abfertigung row below.
    c.SZFixTab00 = b.SZFixTab[0];
    c.SZFixTab01 = b.SZFixTab[1];
    c.SZFixTab02 = b.SZFixTab[2];
    c.SZFixTab03 = b.SZFixTab[3];
    c.SZFixTab04 = b.SZFixTab[4];
    (c.Buak != 0 ? c.SZVarTab000Buak : c.SZVarTab000) = b.SZVarTab0[0];
    c.SZVarTab001 = b.SZVarTab0[1];
    c.BPKueent = b.SZVarTab3[0];
    c.SZVarTab301 = b.SZVarTab3[1];
    c.SZVarTab302 = b.SZVarTab3[2];
    c.SZVarTab400 = b.SZVarTab4[0];
    c.SZVarTab401 = b.SZVarTab4[1];
    c.SZVarTab402 = b.SZVarTab4[2];
    c.SZVarTab403 = b.SZVarTab4[3];

    c.BuakBezug = b.BuakBezug;
    c.BuakBezugSz = b.BuakBezugSz;
    c.BuakSvDn = b.BuakSvDn;
    c.BuakSvDnSz = b.BuakSvDnSz;
    c.BuakSvDg = b.BuakSvDg;
    c.BuakSvDgSz = b.BuakSvDgSz;
    c.BuakDb = b.BuakDb;
    c.BuakDz = b.BuakDz;
    c.BuakKommSt = b.BuakKommSt;
    // The bonuses of the month, and what the month took from outside its row as it was billed:
    // the children, the earlier bonuses of the year, the flag, the client symbol's rates.
    for (std::size_t k = 0; k < c.Praemie.size(); ++k) c.Praemie[k] = b.Praemie[k];
    StoredInputColumns columns;
    columns.jahr = c.Jahr;
    columns.monat = c.Monat;
    columns.kinder = b.FbKinder;
    for (std::size_t k = 0; k < columns.praemieFreiBisher.size(); ++k) columns.praemieFreiBisher[k] = b.PraemieFreiBisher[k];
    columns.landarbeiter = b.Landarbeiter;
    columns.alterspensionPV = b.AlterspensionPV;
    columns.svGruppe = b.SvGruppe;
    StoredInputsRead stored = ReadStoredInputs(columns);
    MonthInputs inputs;
    inputs.kinder = std::move(stored.kinder);
    inputs.praemieFreiBisher = stored.praemieFreiBisher;
    inputs.landarbeiter = stored.landarbeiter;
    inputs.alterspensionPV = stored.alterspensionPV;
    inputs.svGruppe = std::move(stored.svGruppe);
    HandMonthInputs(inputs, c);
    c.PraemieMonatlich = b.PraemieMonatlich;

    if ((known == nullptr || known->hasSeverance) && records.abf.FindPeriod(b.AdrId, c.Jahr, c.Monat)) {
        records.abf.CopyToCalc(c);
        c.CalcAbfertigung();
    }
    return stored.damaged;
}

}  // namespace

unsigned LoadCalcFromRecords(const CAbrRs& b, const CErgRs* e, CTarvCalc& c, CalculationRecords& records) {
    return LoadCalc(b, e, c, records, nullptr);
}

unsigned LoadCalcFromRecords(const CAbrRs& b, const CErgRs* e, CTarvCalc& c, CalculationRecords& records,
                             const StoredMonthLookups& known) {
    return LoadCalc(b, e, c, records, &known);
}
