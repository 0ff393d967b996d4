// Overtime and additional hours, their tax-free premiums (EStG § 68) and the commuter allowance
// of the month (EStG § 16 (1) Z 6).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/OvertimeAmount.h"
#include "payroll_app/core/calc/PendlerLookup.h"
#include "shared/Money.h"

namespace {

// 40 hours a week times 52 weeks / 12 months: the usual hours of a month.
constexpr double kStandardTeiler = 173;

// The collective-agreement wage as the amounts take it: none unless it is positive.
overtime::KollektivLohn Kollektiv(double wage, double surcharge) {
    return wage > 0 ? overtime::KollektivLohn{wage, surcharge} : overtime::KollektivLohn{};
}

std::int64_t Hundredths(double hours) { return std::llround(hours * 100); }

// The line of hours on the hourly wage its premium is taken on.
overtime::PremiumLine LineOnWage(std::int64_t hours, int percent, const overtime::HourlyWage& wage) {
    return {hours, percent, wage.numerator, wage.denominator};
}

// The line of an amount no wage formed (a flat rate, an amount typed): its wage is the amount over
// (100 % + percent) and over its hours, so that each of its hours carries its share of the line's
// premium; none for a premium that leaves nothing per hour.
overtime::PremiumLine LineOfAmount(double amount, int percent, std::int64_t hours) {
    if (percent + 100 == 0) return {hours, percent};
    return {hours, percent, static_cast<__int128>(Money::FromAmount(amount).Cents()) * 10000,
            static_cast<__int128>(percent + 100) * hours};
}

// The premium itself of `hours` hundredths of an hour at `percent` on the hourly wage: exact, so
// that it is rounded once and not taken as a share of the line's rounded amount.
void AddPremiumOfHours(overtime::ExactCents& sum, std::int64_t hours, int percent, const overtime::HourlyWage& wage) {
    if (hours <= 0 || wage.denominator == 0) return;
    sum.Add(static_cast<__int128>(hours) * percent * wage.numerator, static_cast<__int128>(wage.denominator) * 10000);
}

// The premium within an amount with `percent` on top of the base hour, for amounts typed as they
// are, where no wage forms them; a premium that leaves nothing per hour gives nothing.
void AddPremiumShare(overtime::ExactCents& sum, double amount, int percent) {
    if (percent + 100 == 0) return;
    sum.Add(static_cast<__int128>(Money::FromAmount(amount).Cents()) * percent, percent + 100);
}

// The hourly wage a line's amount was formed on: the pay over the divisor or the typed base wage,
// when hours x that wage x (100 % + percent), rounded once, is the amount; none for an amount not
// formed from its hours.
std::optional<overtime::HourlyWage> WageOfLine(double amount, double hours, int percent, double pay, double divisor,
                                               double typedWage) {
    const Money held = Money::FromAmount(amount);
    for (const overtime::HourlyWage wage : {overtime::WageOfPay(pay, divisor), overtime::TypedWage(typedWage)}) {
        if (wage.denominator != 0 && overtime::AmountOfHours(hours, percent, wage, {}) == held) return wage;
    }
    return std::nullopt;
}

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
    const auto amount = [&](double hours, int percent) {
        return overtime::AmountOfHours(hours, percent, wage, k).Amount();
    };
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
    const auto amount = [&](double hours, int percent) {
        return overtime::AmountOfHours(hours, percent, wage, k).Amount();
    };
    Mehrstunden1Betrag = amount(Mehrstunden1, Mehrstundenproc1);
    Mehrstunden2Betrag = amount(Mehrstunden2, Mehrstundenproc2);
    Mehrstunden3Betrag = amount(Mehrstunden3, Mehrstundenproc3);
    CalcMehrstundenGesamt();
}

void CTarvCalc::CalcLStfreiUeberstunden() {
    // In hundredths of hours, cents and whole per cent, each sum exact until it is rounded once.
    const bool kv = Kollektivvertragslohn > 0;
    const __int128 kc = Money::FromAmount(Kollektivvertragslohn).Cents();
    const __int128 kz = 10000 + std::llround(Kollektivlohnzuschlag * 100);  // 100 % + z, hundredths of a per cent
    // The collective-agreement wage with its surcharge, in cents an hour: kc x kz / 10000.

    Money q;
    if (Ueberstunden50 > 0 || Mehrstunden1 > 0 || Mehrstunden2 > 0 || Mehrstunden3 > 0) {
        // § 68 (2): the first hours of the month, overtime first; line 3 is never tax-free. The
        // premium of the tax-free hours on the hourly wage each line was formed with; a line not
        // formed from its hours (a flat rate, an amount typed) gives the share of its premium.
        const auto line = [&](double amount, double hours, int percent, double divisor, double typedWage) {
            const std::int64_t h = Hundredths(hours);
            if (h <= 0) return overtime::PremiumLine{h, percent};  // frees no hours
            if (kv) return overtime::PremiumLine{h, percent, kc * kz, 10000};
            const auto wage = WageOfLine(amount, hours, percent, Bezug, divisor, typedWage);
            return wage ? LineOnWage(h, percent, *wage) : LineOfAmount(amount, percent, h);
        };
        const overtime::PremiumLine lines[] = {
            line(Ueberstunden50Betrag, Ueberstunden50, 50, Ueberstundenteiler, Ueberstundengrundlohn),
            line(Mehrstunden1Betrag, Mehrstunden1, Mehrstundenproc1, Mehrstundenteiler, Mehrstundengrundlohn),
            line(Mehrstunden2Betrag, Mehrstunden2, Mehrstundenproc2, Mehrstundenteiler, Mehrstundengrundlohn)};
        q = overtime::TaxFreePremium(lines, {Hundredths(UeberstundenFreiAnzahl),
                                             Money::FromAmount(UeberstundenFreiBetrag).Cents()});
    }
    LStfrei68Ueberstunden = q.Amount();

    // § 68 (1): premiums for dirt, hardship, danger, Sundays, holidays and night work.
    overtime::ExactCents premiums;
    if (kv) {
        const auto onK = [&](double hours, int percent) {
            premiums.Add(static_cast<__int128>(Hundredths(hours)) * percent * kc * kz, 100 * 100 * 10000);
        };
        onK(Ueberstundenfrei, Ueberstundenfreiproc);
        onK(Ueberstunden100, 100);
    } else {
        const auto addLine = [&](double amount, double hours, int percent) {
            if (const auto wage = WageOfLine(amount, hours, percent, Bezug, Ueberstundenteiler, Ueberstundengrundlohn)) {
                AddPremiumOfHours(premiums, Hundredths(hours), percent, *wage);
            } else {
                AddPremiumShare(premiums, amount, percent);
            }
        };
        addLine(UeberstundenfreiBetrag, Ueberstundenfrei, Ueberstundenfreiproc);
        addLine(Ueberstunden100Betrag, Ueberstunden100, 100);
    }
    premiums.Add(Money::FromAmount(LSt68SvpflichtigGesamt).Cents() + Money::FromAmount(Schmutzzulage).Cents(), 1);
    const Money z = std::min(premiums.Rounded(), Money::FromAmount(Nachtarbeitsfaktor * SEGFreibetrag));
    LStfrei68Zuschlaege = z.Amount();
    LStfrei68Gesamt = (q + z).Amount();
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
