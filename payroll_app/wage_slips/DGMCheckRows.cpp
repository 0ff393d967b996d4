/*
 * Recalculates the tax of wage slips and sets it against the tax they report. RecalcDGMEmployer
 * picks one employer's records and hands each to RecalcDGMSlip, which derives the tax days, has
 * the engine compute the tax, takes the part for sonstige Bezüge off the reported KZ260 and
 * subtracts the remainder from the new tax. IsDGMCheckListed only flags the row by that
 * difference, so unlisted rows are returned too.
 */
#include "payroll_app/wage_slips/DGMCheckRows.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"
#include "payroll_app/wage_slips/DGMLSatz.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/Ranvold.h"

namespace {

// Day and month of a "DDMM" text: the first two and the last two characters.
void DayMonth(const std::string& ddmm, int& day, int& month) {
    // A text shorter than two characters serves as both parts, because size() - 2 would wrap
    // around.
    const std::string_view text(ddmm);
    const std::string_view first = text.substr(0, 2);
    const std::string_view last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    day = dgm::GetFieldInt(std::string(first).c_str(), static_cast<int>(first.size()), '+');
    month = dgm::GetFieldInt(std::string(last).c_str(), static_cast<int>(last.size()), '+');
}

}  // namespace

bool IsDGMCheckListed(double d, const DGMCheckOptions& o) {
    const double t = o.kulanz;
    // With a kulanz of 1 and both directions on, 0.5 and -0.99 are dropped, while 1 and -1 are
    // listed.
    const bool removed = (!o.ueberzahlung && d <= 0) || (!o.unterzahlung && d >= 0) ||
                         (o.ueberzahlung && -t < d && d <= 0) || (o.unterzahlung && 0 <= d && d < t);
    return !removed;
}

double DGMSonstigeBezuegeLSt(double kz220, double kz225, double freibetrag, double freigrenze) {
    // The 6 percent are capped at 30 percent of what exceeds the freigrenze. With kz220 2100,
    // kz225 500, freibetrag 600 and freigrenze 2000, 60 is cut to 30.
    double t = std::max((kz220 - kz225 - freibetrag) * 0.06, 0.0);
    t = kz220 <= freigrenze ? 0.0 : std::min(t, (kz220 - freigrenze) * 0.3);
    return RoundValue(t, 1);
}

DGMCheckRow RecalcDGMSlip(const DGMLSatz& satz, CQELBerechnung& berechnung, CQELLohn& lohn,
                          const DGMCheckOptions& options) {
    DGMCheckRow row;
    row.versNr = satz.GetVersNr() + satz.GetGebDatum();
    row.name = satz.GetName();
    row.av = satz.GetAVAB() == "1" || satz.GetAEAB() == "1";

    const int jahr = satz.GetJahr();
    DayMonth(satz.GetVon(), row.vonTag, row.vonMonat);
    DayMonth(satz.GetBis(), row.bisTag, row.bisMonat);
    row.lstTage = CalcLStTageZeitraum(jahr, row.vonMonat, row.vonTag, row.bisMonat, row.bisTag);

    row.bemessung = satz.GetKZ245() - satz.GetFreibetrag105() - satz.GetFreibetrag63() - satz.GetKirchenOEGB() -
                    satz.GetFreibetrag35();
    row.kz260 = satz.GetKZ260();

    // The slip's period is the year up to its end month.
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(jahr), static_cast<unsigned>(row.bisMonat));
    // RecalcDGMEmployer reuses both objects for slip after slip, so they are initialized before
    // this slip's values go in.
    lohn.Initialize();
    lohn.GetLohnGehalt().SetAbrechnungsjahr(jahr);
    lohn.GetLohnGehalt().SetAbrechnungsmonat(row.bisMonat);
    lohn.SetLStBemessung(row.bemessung);
    lohn.GetLohnGehalt().SetLStTage(row.lstTage);
    lohn.AccessLohnParameter().AVAB = row.av ? 1 : 0;
    lohn.AccessLohnParameter().Pensionsbezug = 0;
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    row.neu = lohn.GetLSt();

    row.sonstigeBezuege = DGMSonstigeBezuegeLSt(satz.GetKZ220(), satz.GetKZ225(), berechnung.GetLStSZFreibetrag(),
                                                berechnung.GetLStSZFreigrenze());
    row.laufend = row.kz260 - row.sonstigeBezuege;
    // Positive when the recalculated tax is higher than the slip's.
    row.differenz = row.neu - row.laufend;
    row.listed = IsDGMCheckListed(row.differenz, options);
    return row;
}

std::vector<DGMCheckRow> RecalcDGMEmployer(const CDGMIO& io, int employer, const DGMCheckOptions& options) {
    std::vector<DGMCheckRow> rows;
    if (io.FindISatz(employer) == nullptr) return rows;
    CQELLohn lohn;
    CQELBerechnung berechnung;
    for (const DGMLSatz& satz : io.m_LSaetze) {
        if (EmployerOf(satz.m_nNummer) == employer) rows.push_back(RecalcDGMSlip(satz, berechnung, lohn, options));
    }
    return rows;
}
