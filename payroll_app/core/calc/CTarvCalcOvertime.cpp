// Overtime and additional hours, their tax-free premiums (EStG § 68) and the commuter allowance
// of the month (EStG § 16 (1) Z 6).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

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

// A sum of fractions of a cent, kept exact and rounded once to the cent, halves away from zero.
class ExactCents {
public:
    // numerator / denominator cents; denominator != 0.
    void Add(__int128 numerator, __int128 denominator) {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        m_numerator = m_numerator * denominator + numerator * m_denominator;
        m_denominator *= denominator;
        const __int128 divisor = Gcd(m_numerator < 0 ? -m_numerator : m_numerator, m_denominator);
        m_numerator /= divisor;
        m_denominator /= divisor;
    }
    Money Rounded() const { return Money::FromCents(DivideRoundingHalfAway(m_numerator, m_denominator)); }

private:
    static __int128 Gcd(__int128 a, __int128 b) {
        while (b != 0) a = std::exchange(b, a % b);
        return a == 0 ? 1 : a;
    }
    __int128 m_numerator = 0;
    __int128 m_denominator = 1;
};

// The premium within an amount with `percent` on top of the base hour, counted at `counted` %, for
// `part` of its `whole` hours; no hours, or a premium that leaves nothing per hour, give nothing.
// For amounts typed as they are, where no wage forms them.
void AddPremiumShare(ExactCents& sum, double amount, int percent, int counted, std::int64_t part, std::int64_t whole) {
    if (whole <= 0 || percent + 100 == 0) return;
    sum.Add(static_cast<__int128>(Money::FromAmount(amount).Cents()) * counted * part,
            static_cast<__int128>(percent + 100) * whole);
}

// The premium itself of `hours` hundredths of an hour at `percent` on the hourly wage: exact, so
// that the tax-free part is rounded once and not taken as a share of the line's rounded amount.
void AddPremiumOfHours(ExactCents& sum, std::int64_t hours, int percent, const overtime::HourlyWage& wage) {
    if (hours <= 0 || wage.denominator == 0) return;
    sum.Add(static_cast<__int128>(hours) * percent * wage.numerator, static_cast<__int128>(wage.denominator) * 10000);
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

// § 68 (2) EStG frees overtime premiums only "im Ausmaß von höchstens 50 % des Grundlohnes".
constexpr int kHoechsterFreierZuschlag = 50;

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
    const std::int64_t h = Hundredths(UeberstundenFreiAnzahl);
    const bool kv = Kollektivvertragslohn > 0;
    const __int128 kc = Money::FromAmount(Kollektivvertragslohn).Cents();
    const __int128 kz = 10000 + std::llround(Kollektivlohnzuschlag * 100);  // 100 % + z, hundredths of a per cent
    // The premium of `hours` on the collective-agreement wage with its surcharge.
    const auto onKollektiv = [&](ExactCents& sum, std::int64_t hours, int percent) {
        sum.Add(static_cast<__int128>(hours) * percent * kc * kz, 100 * 100 * 10000);
    };

    Money q;
    if (Ueberstunden50 > 0 || Mehrstunden1 > 0 || Mehrstunden2 > 0 || Mehrstunden3 > 0) {
        // § 68 (2): the first hours of the month, overtime first; line 3 is never tax-free.
        const std::int64_t u = Hundredths(Ueberstunden50);
        const std::int64_t m1 = Hundredths(Mehrstunden1);
        const std::int64_t m2 = Hundredths(Mehrstunden2);
        const std::int64_t m = std::min(u, h);
        const std::int64_t d = std::max<std::int64_t>(std::min(h - m, m1), 0);
        const std::int64_t e = m + d >= h ? 0 : std::max<std::int64_t>(std::min(h - m - d, m2), 0);
        const int p1 = std::min(Mehrstundenproc1, kHoechsterFreierZuschlag);
        const int p2 = std::min(Mehrstundenproc2, kHoechsterFreierZuschlag);
        ExactCents sum;
        if (kv) {
            onKollektiv(sum, m, 50);
            onKollektiv(sum, d, p1);
            onKollektiv(sum, e, p2);
        } else {
            // The premium of the tax-free hours on the hourly wage each line was formed with; a
            // line not formed from its hours (a flat rate, an amount typed) gives the share of its
            // premium.
            const auto addLine = [&](double amount, double hours, int percent, int counted, std::int64_t part,
                                     std::int64_t whole, double divisor, double typedWage) {
                if (const auto wage = WageOfLine(amount, hours, percent, Bezug, divisor, typedWage)) {
                    AddPremiumOfHours(sum, part, counted, *wage);
                } else {
                    AddPremiumShare(sum, amount, percent, counted, part, whole);
                }
            };
            addLine(Ueberstunden50Betrag, Ueberstunden50, 50, 50, m, u, Ueberstundenteiler, Ueberstundengrundlohn);
            addLine(Mehrstunden1Betrag, Mehrstunden1, Mehrstundenproc1, p1, d, m1, Mehrstundenteiler, Mehrstundengrundlohn);
            addLine(Mehrstunden2Betrag, Mehrstunden2, Mehrstundenproc2, p2, e, m2, Mehrstundenteiler, Mehrstundengrundlohn);
        }
        q = std::min(sum.Rounded(), Money::FromAmount(UeberstundenFreiBetrag));
    }
    LStfrei68Ueberstunden = q.Amount();

    // § 68 (1): premiums for dirt, hardship, danger, Sundays, holidays and night work.
    ExactCents premiums;
    if (kv) {
        onKollektiv(premiums, Hundredths(Ueberstundenfrei), Ueberstundenfreiproc);
        onKollektiv(premiums, Hundredths(Ueberstunden100), 100);
    } else {
        const auto addLine = [&](double amount, double hours, int percent) {
            if (const auto wage = WageOfLine(amount, hours, percent, Bezug, Ueberstundenteiler, Ueberstundengrundlohn)) {
                AddPremiumOfHours(premiums, Hundredths(hours), percent, *wage);
            } else {
                AddPremiumShare(premiums, amount, percent, percent, 1, 1);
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
