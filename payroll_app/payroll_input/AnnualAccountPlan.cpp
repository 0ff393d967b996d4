/*
 * Plans the months of one employment span within a year, with their pays and special payments, and
 * loads a calculator for one of them. PlanAnnualAccount works out the first and last month's pay
 * before anything else, since the sixths and the month list both build on it. SetUpPlannedMonth
 * then takes one planned month together with the placed payments; it matches them by month, so a
 * payment not yet moved into the span could be left out.
 */
#include "payroll_app/payroll_input/AnnualAccountPlan.h"

#include <algorithm>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/NumericHelpers.h"

namespace {

constexpr int kRoundCents = 2;

// 366 only when the span counts 366 days; a year's share of a monthly pay.
double ShareOfYear(double monthly, int days) {
    // A leap-year span of 365 days is divided by 365 and so already gives the full monthly amount,
    // as 366 days do.
    const int yearDays = days == 366 ? 366 : 365;
    return RoundValue(monthly * days / yearDays, kRoundCents);
}

}  // namespace

FirstAndLast FirstAndLastMonth(const AnnualSpan& s, double monthly, const CTarvCalc& calc) {
    const double perDay = monthly * (1.0 / 30.0);
    // Within one month the first month ends at the end day: its pay covers only the span.
    const int firstTo = s.WithinOneMonth() ? s.endDay : DaysOfMonth(s.startMonth, s.year);
    // For a span within one month, last still counts from day 1; PlaceSpecialPayments and
    // PlannedMonths then read first alone.
    return {RoundValue(perDay * calc.CalcTage(s.year, s.startMonth, s.startDay, firstTo), kRoundCents),
            RoundValue(perDay * calc.CalcTage(s.year, s.endMonth, 1, s.endDay), kRoundCents)};
}

std::optional<HolidayAndChristmas> HolidayAndChristmasPay(const AnnualSpan& s, double monthly) {
    if (monthly <= 0) return std::nullopt;
    const int toYearEnd = DaysBetweenDates(s.year, s.startMonth, s.startDay, 12, 31) + 1;
    const int ofSpan = DaysBetweenDates(s.year, s.startMonth, s.startDay, s.endMonth, s.endDay) + 1;
    double u = std::max(ShareOfYear(monthly, toYearEnd), 0.0);
    double w = ShareOfYear(monthly, ofSpan);
    // With w above 0, this and the averaging below bring both amounts to the original w: u 1000
    // and w 600 make w 200, the sum 1200 and each 600. With w at 0 only the averaging applies.
    if (w > 0 && u > w) w -= u - w;
    if (w < u) {
        const double sum = u + w;
        w = RoundValue(sum * 0.5, kRoundCents);
        // Taking the remainder instead of rounding again keeps the two amounts adding up to the
        // sum.
        u = sum - w;
    }
    return HolidayAndChristmas{std::max(u, 0.0), std::max(w, 0.0)};
}

void PlaceSpecialPayments(const AnnualSpan& s, double monthly, const FirstAndLast& pay, SpecialPayments& payments,
                          const CTarvCalc& calc) {
    // All months are moved before the main loop, which compares them with each other: a span from
    // April to September turns 6, 11 and 3 into 6, 9 and 4. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires.
    for (SpecialPayment& p : payments) p.month = std::clamp(p.month, s.startMonth, std::max(s.startMonth, s.endMonth));
    const int lastDays = calc.CalcTage(s.year, s.endMonth, 1, s.endDay);
    for (std::size_t i = 0; i < payments.size(); ++i) {
        SpecialPayment& p = payments[i];
        const int o = p.month;
        int days = 0;
        double earned = 0;
        if (s.WithinOneMonth()) {
            // The first month's pay already covers the span alone.
            days = calc.CalcTage(s.year, s.startMonth, s.startDay, s.endDay);
            earned = pay.first;
        } else {
            days = (o - s.startMonth) * 30 + (o == s.endMonth ? lastDays : 30);
            earned = pay.first + monthly * (o - s.startMonth);
            // The line above counted the end month at full pay; this swaps in its partial pay.
            if (o == s.endMonth) earned = earned - monthly + pay.last;
        }
        // The average daily pay times 60 days: 3000 a month from January 1 to a payment in June
        // gives 18000 / 180 * 60 = 6000.
        p.sixth = days > 0 ? RoundValue(earned / days * 60, kRoundCents) : 0.0;
        p.earlier = 0;
        for (std::size_t j = 0; j < payments.size(); ++j) {
            // Payments sharing a month each count the other as earlier, whatever their order.
            if (j != i && payments[j].month <= o) p.earlier += payments[j].amount;
        }
        p.overhang = std::max(p.earlier - p.sixth, 0.0);
    }
}

std::vector<PlannedMonth> PlannedMonths(const AnnualSpan& s, double monthlyPay, const FirstAndLast& pay,
                                        double monthlyBenefits, const FirstAndLast& benefits) {
    std::vector<PlannedMonth> months;
    const int firstTo = s.WithinOneMonth() ? s.endDay : DaysOfMonth(s.startMonth, s.year);
    months.push_back({s.startMonth, s.startDay, firstTo, pay.first, benefits.first});
    for (int m = s.startMonth + 1; m < s.endMonth; ++m) {
        months.push_back({m, 1, DaysOfMonth(m, s.year), monthlyPay, monthlyBenefits});
    }
    // Left out for a span within one month, which the first entry already covers.
    if (s.endMonth > s.startMonth) months.push_back({s.endMonth, 1, s.endDay, pay.last, benefits.last});
    return months;
}

AnnualAccountPlan PlanAnnualAccount(const AnnualAccountInput& in, const CTarvCalc& calc) {
    AnnualAccountPlan plan;
    plan.pay = FirstAndLastMonth(in.span, in.monthlyPay, calc);
    plan.benefits = FirstAndLastMonth(in.span, in.monthlyBenefits, calc);
    // A monthly pay of 0 or less gives two zero amounts here, and the further payment is still
    // planned.
    const HolidayAndChristmas amounts = HolidayAndChristmasPay(in.span, in.monthlyPay).value_or(HolidayAndChristmas{});
    plan.payments[kHolidayPayment] = {in.paymentMonths[kHolidayPayment], amounts.holiday};
    plan.payments[kChristmasPayment] = {in.paymentMonths[kChristmasPayment], amounts.christmas};
    plan.payments[kFurtherPayment] = {in.paymentMonths[kFurtherPayment], in.furtherAmount};
    // Needs all three amounts filled in, as each payment sums up the others.
    PlaceSpecialPayments(in.span, in.monthlyPay, plan.pay, plan.payments, calc);
    plan.months = PlannedMonths(in.span, in.monthlyPay, plan.pay, in.monthlyBenefits, plan.benefits);
    return plan;
}

void SetUpPlannedMonth(CTarvCalc& c, int year, const PlannedMonth& m, const AnnualAccountMasterData& master,
                       const SpecialPayments& payments) {
    // Clearing comes first because the payment fields below are written only when a payment falls
    // in this month; an amount from a month set up earlier would otherwise stay.
    c.ClearSonderdaten();
    c.Reset();
    c.SetAbrechnungsjahr(year);
    c.SetAbrechnungsmonat(m.month);
    c.SetAbrechnungsvontag(m.fromDay);
    c.SetAbrechnungsbistag(m.toDay);
    c.SetZeitraum(year, m.month, m.fromDay, m.toDay);
    c.Alleinverdiener = master.alleinverdiener ? 1 : 0;
    c.UBahn = master.uBahn ? 1 : 0;
    c.SvSymbol = master.svSymbol;
    if (master.pendlerpauschale) {
        c.Pendlerpauschale = 1;
        // 1 stands for nichtZumutbar, opposite to the field's own name.
        c.Zumutbar = master.nichtZumutbar ? 1 : 0;
        c.Kilometer = master.kilometer;
    }
    if (master.bvKasse) {
        c.MVKasse = 1;
        c.MVAbTag = m.fromDay;
        c.MVAbMonat = m.month;
        c.MVAbJahr = year;
    }
    c.LStfrei = master.lstFrei;
    c.SetBezug(m.pay);
    c.SetSachbezugGesamt(m.benefits);
    c.SetNachtarbeit(0);

    // A later payment of a shared month sets the four sixth fields.
    for (int kind : {kHolidayPayment, kChristmasPayment, kFurtherPayment}) {
        const SpecialPayment& p = payments[kind];
        if (p.month != m.month) continue;
        switch (kind) {
        case kHolidayPayment:
            (c.Buak != 0 ? c.SZVarTab000Buak : c.SZVarTab000) = p.amount;
            break;
        case kChristmasPayment:
            c.SZVarTab001 = p.amount;
            break;
        default:
            c.SZVarTab400 = p.amount;
            break;
        }
        c.SZFixTab03 = p.earlier;
        c.SZFixTab01 = p.earlier;
        c.SZFixTab00 = p.sixth;
        c.SZFixTab02 = p.overhang;
    }
}
