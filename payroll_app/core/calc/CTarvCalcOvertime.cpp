// Overtime and additional hours, their tax-free premiums (EStG § 68) and the commuter allowance
// of the month (EStG § 16 (1) Z 6).

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/OvertimeAmount.h"
#include "payroll_app/core/calc/PendlerLookup.h"

namespace {

// 40 hours a week times 52 weeks / 12 months: the usual hours of a month.
constexpr double kStandardTeiler = 173;

// The collective-agreement wage as the amounts take it: none unless it is positive.
overtime::KollektivLohn Kollektiv(double wage, double surcharge) {
    return wage > 0 ? overtime::KollektivLohn{wage, surcharge} : overtime::KollektivLohn{};
}

// The part of an amount that belongs to `part` of `whole` hours; no hours give nothing.
double ShareOf(double amount, double part, double whole) { return whole > 0 ? part * amount / whole : 0.0; }

}  // namespace

void CTarvCalc::CalcUeberstunden() {
    if (UeberstundenFix) return;
    if (Ueberstundenteiler <= 0) Ueberstundenteiler = Settings().Ueberteiler;
    if (Ueberstundenteiler <= 0) Ueberstundenteiler = kStandardTeiler;
    Ueberstundengrundlohn = Bezug / Ueberstundenteiler;
    // Each amount is formed once from the pay's cents and rounded once, as the overtime sheet
    // forms it: the premium follows the collective-agreement wage when there is one, the base
    // hour the actual pay.
    const overtime::HourlyWage wage = overtime::WageOfPay(Bezug, Ueberstundenteiler);
    const overtime::KollektivLohn k = Kollektiv(Kollektivvertragslohn, Kollektivlohnzuschlag);
    const auto amount = [&](double hours, int percent) { return overtime::AmountOfHours(hours, percent, wage, k).Amount(); };
    Ueberstunden50Betrag = amount(Ueberstunden50, 50);
    Ueberstunden100Betrag = amount(Ueberstunden100, 100);
    UeberstundenfreiBetrag = amount(Ueberstundenfrei, Ueberstundenfreiproc);
    UeberstundenLStBetrag = amount(UeberstundenLSt, UeberstundenLStproc);
    CalcUeberstundenGesamt();
}

void CTarvCalc::CalcMehrstunden() {
    if (MehrstundenFix) return;
    if (Mehrstundenteiler <= 0) Mehrstundenteiler = Settings().Mehrteiler;
    // A negative setting is taken as it is; only a missing one falls back.
    if (Mehrstundenteiler == 0) Mehrstundenteiler = kStandardTeiler;
    Mehrstundengrundlohn = Bezug / Mehrstundenteiler;
    const overtime::HourlyWage wage = overtime::WageOfPay(Bezug, Mehrstundenteiler);
    const overtime::KollektivLohn k = Kollektiv(Kollektivvertragslohn, Kollektivlohnzuschlag);
    const auto amount = [&](double hours, int percent) { return overtime::AmountOfHours(hours, percent, wage, k).Amount(); };
    Mehrstunden1Betrag = amount(Mehrstunden1, Mehrstundenproc1);
    Mehrstunden2Betrag = amount(Mehrstunden2, Mehrstundenproc2);
    Mehrstunden3Betrag = amount(Mehrstunden3, Mehrstundenproc3);
    CalcMehrstundenGesamt();
}

void CTarvCalc::CalcLStfreiUeberstunden() {
    const double h = UeberstundenFreiAnzahl;
    const bool kv = Kollektivvertragslohn > 0;
    const double k = Kollektivvertragslohn * (1 + Kollektivlohnzuschlag / 100);
    // The premium share of an amount with `percent` on top of the base hour.
    const auto premiumShare = [](double amount, int percent) {
        return percent + 100 != 0 ? amount * percent / (percent + 100.0) : 0.0;
    };

    double q = 0;
    if (Ueberstunden50 > 0 || Mehrstunden1 > 0 || Mehrstunden2 > 0 || Mehrstunden3 > 0) {
        // § 68 (2): the first hours of the month, overtime first; line 3 is never tax-free.
        const double m = std::min(Ueberstunden50, h);
        const double d = std::max(std::min(h - m, Mehrstunden1), 0.0);
        const double e = m + d >= h ? 0.0 : std::max(std::min(h - m - d, Mehrstunden2), 0.0);
        if (kv) {
            q = m * k * 0.5 + d * k * Mehrstundenproc1 / 100.0 + e * k * Mehrstundenproc2 / 100.0;
        } else {
            q = ShareOf(Ueberstunden50Betrag, m, Ueberstunden50) / 3 +
                ShareOf(premiumShare(Mehrstunden1Betrag, Mehrstundenproc1), d, Mehrstunden1) +
                ShareOf(premiumShare(Mehrstunden2Betrag, Mehrstundenproc2), e, Mehrstunden2);
        }
        q = std::min(q, UeberstundenFreiBetrag);
    }
    LStfrei68Ueberstunden = q;

    // § 68 (1): premiums for dirt, hardship, danger, Sundays, holidays and night work.
    double z = kv ? k * Ueberstundenfreiproc / 100.0 * Ueberstundenfrei + k * Ueberstunden100
                  : premiumShare(UeberstundenfreiBetrag, Ueberstundenfreiproc) + Ueberstunden100Betrag / 2;
    z += LSt68SvpflichtigGesamt + Schmutzzulage;
    z = std::min(z, Nachtarbeitsfaktor * SEGFreibetrag);
    LStfrei68Zuschlaege = z;
    LStfrei68Gesamt = q + z;
}

double CTarvCalc::CalcPendlerpauschale() {
    double amount = 0;
    if (ParamZeitraum != 0 && Kilometer >= 0 && Pendlerpauschale != 0) {
        amount = ApplyPendlerEinschleifung(GetPendlerpauschaleBetrag(ParamZeitraum, Kilometer, Zumutbar));
    }
    PendlerpauschaleMonat = amount;
    return amount;
}

double CTarvCalc::GetPendlerpauschaleAnteilig() { return CalcPendlerpauschale() * LStTage / 30; }
