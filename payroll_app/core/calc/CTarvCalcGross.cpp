// The gross pay of the month with its SV bases, the overtime and additional-hours totals and
// the flat-rate SV symbols.

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <span>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/SvLevyTables.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using namespace calc_legal;

namespace {

// The amounts of a sheet's lines, each to the cent, added in whole cents.
double CentsSum(std::initializer_list<double> amounts) {
    Money total;
    for (const double amount : amounts) total += Money::FromAmount(RoundValue(amount, 2));
    return total.Amount();
}

bool Contains(std::span<const int> values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// From 2010 the SV bases include the part-time-before-retirement pay, except in 2010 itself.
constexpr int kSvBasisNeuAb = 201001;
constexpr int kAltersteilzeitInBasisAb = 201101;

}  // namespace

int CTarvCalc::IsSVPauschaliert() {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    const int row = GetSVSymbolIndex(SvSymbol, ParamZeitraum);
    if (row > kUserSvSymbolBase) return 0;
    // A code outside the list of rule periods takes its row from the old map but is tested
    // against the rows of the new one, as the payroll has always done.
    const bool oldRows = ParamZeitraum >= kRulePeriods.front() && ParamZeitraum <= kPauschalRowsAltBis;
    return Contains(oldRows ? std::span<const int>(kPauschalRowsAlt) : kPauschalRowsNeu, row) ? 1 : 0;
}

double CTarvCalc::GetSVPauschFaktor() {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    for (const PauschalSymbol& symbol : kPauschalSymbole) {
        if (symbol.code == SvSymbol && ParamZeitraum >= symbol.from) return kPauschalFaktor;
    }
    return 1.0;
}

double CTarvCalc::GetSVPauschZuschlag() {
    if (SvSymbol == kAlterGeringfuegigCode) SvSymbol = kGeringfuegigCode;
    double percent = 0;
    for (const PauschalZuschlag& row : kPauschalZuschlaege) {
        if (row.code == SvSymbol && row.from <= ParamZeitraum) percent = row.percent;
    }
    return percent;
}

double CTarvCalc::CalcUeberstundenGesamt() {
    UeberstundenGesamt = CentsSum({Ueberstunden50Betrag, Ueberstunden100Betrag, UeberstundenfreiBetrag,
                                   UeberstundenLStBetrag});
    return UeberstundenGesamt;
}

double CTarvCalc::CalcMehrstundenGesamt() {
    MehrstundenGesamt = CentsSum({Mehrstunden1Betrag, Mehrstunden2Betrag, Mehrstunden3Betrag});
    return MehrstundenGesamt;
}

double CTarvCalc::CalcBruttobezug(bool full) {
    CalcPraemien();
    CalcUeberstundenGesamt();
    CalcMehrstundenGesamt();
    const double aufwand = GetAufwandLStpflichtigGesamt();
    Bruttobezug = RoundValue(LStpflichtigSvfreiGesamt, 2) + RoundValue(LSt68SvpflichtigGesamt, 2) +
                  RoundValue(LStSvpflichtigGesamt, 2) + RoundValue(MehrstundenGesamt, 2) +
                  RoundValue(UeberstundenGesamt, 2) + RoundValue(SwAnteil, 2) + SZAnteilMonat + Schmutzzulage +
                  TeilentgeltBezugsvfrei + Bezug + TeilentgeltBezug + aufwand + PraemieGesamt;

    const double p = RoundValue(LSt68SvpflichtigGesamt, 2) + RoundValue(LStSvpflichtigGesamt, 2) +
                     RoundValue(MehrstundenGesamt, 2) + RoundValue(UeberstundenGesamt, 2) + RoundValue(SwAnteil, 2) +
                     AvBemessung + Zukunftssicherung + BuakBezug + SZVarTab401 + SachbezugGesamt +
                     Trinkgeldpauschale + Bezug + TeilentgeltBezug + aufwand + PraemieGesamt - PraemieSVFrei -
                     PraemieSVSZ;
    const double sz = AvBemessungSz + KueentSVSZBemessung + ErsatzDavonSz + BuakBezugSz + SZVarTab400 +
                      SZVarTab001 + SZVarTab000 + SZVarTab000Buak + PraemieSVSZ;
    if (ParamZeitraum < kSvBasisNeuAb) {
        SVBemessung = p + Vergleichlfdbezug;
        SVSZBemessung = sz + VergleichSVSZBemessung;
    } else if (full) {
        SVBemessung = p - FiktiveFahrtkosten;
        SVSZBemessung = sz;
        if (ParamZeitraum >= kAltersteilzeitInBasisAb) {
            SVBemessung += Altersteilzeit;
            SVSZBemessung += SZAltersteilzeit;
        }
        CalcAVMinderung();
    }
    return Bruttobezug;
}
