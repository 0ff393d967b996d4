// Dense sweeps of the monthly run against exact arithmetic: every cent of the gross pay over a
// range, the calculator's amounts compared with the exact result of the same steps, rounded half
// away from zero. The legal values (SV percentages, maximum base, levy rates) are read from the
// calculator's tables; every step on them is worked out here in whole cents and fractions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"

using exact::Q;

namespace {

constexpr int kSalaried = 0;
constexpr int kWaged = 20;

// A whole March of a stored employee in Vienna, without e-card fee.
CTarvCalc MarchOf(int year, int code) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, 3, code, &calc_test::Wien());
    calc.eCardAnzahl = 0;
    return calc;
}

// One bracket of an annual tariff: tax = base + (E - from) x rate for E above `from`.
struct Bracket {
    long long from;
    Q base;
    Q rate;
};

struct Tariff {
    int year;
    std::vector<Bracket> brackets;  // lowest first
    Q credits;                      // transport and employee credits
    bool phasedCredit2002;
};

// The annual tariffs (EStG 1988 § 33) of the years swept, with their exact slopes.
const Tariff& TariffOf(int year) {
    static const std::vector<Tariff> tariffs = {
        {2002,
         {{3640, 0, Q(21, 100)}, {7270, Q(76230, 100), Q(31, 100)}, {21800, Q(526660, 100), Q(41, 100)},
          {50870, Q(1718530, 100), Q(1, 2)}},
         Q(291 + 54),
         true},
        {2009, {{11000, 0, Q(5110, 14000)}, {25000, 5110, Q(15125, 35000)}, {60000, 20235, Q(1, 2)}}, Q(291 + 54), false},
        {2016,
         {{11000, 0, Q(25, 100)},
          {18000, 1750, Q(35, 100)},
          {31000, 6300, Q(42, 100)},
          {60000, 18480, Q(48, 100)},
          {90000, 32880, Q(50, 100)},
          {1000000, 487880, Q(55, 100)}},
         Q(400),
         false},
    };
    const int era = year >= 2016 ? 2016 : year >= 2009 ? 2009 : 2002;
    return *std::find_if(tariffs.begin(), tariffs.end(), [era](const Tariff& t) { return t.year == era; });
}

// 2002-2003: the general credit of 887, phased for an employee without the sole-earner credit.
Q PhasedCredit2002(Q e) {
    struct Segment {
        long long lo, hi, delta;
    };
    static constexpr Segment kSegments[] = {{8866, 9811, -116},    {9811, 10901, 94},     {10901, 14535, -36},
                                            {14535, 18168, -146}, {18168, 21800, -70}, {21800, 35421, -613}};
    Q credit = 887;
    for (const Segment& s : kSegments) {
        if (e < Q(s.lo)) continue;
        credit = credit + (e <= Q(s.hi) ? (e - Q(s.lo)) * Q(s.delta, s.hi - s.lo) : Q(s.delta));
    }
    return credit;
}

// The wage tax of a whole month on the base (cents): annual amount x 12 less the flat allowances
// of 132 and 60, taxed by the tariff, less the credits, a twelfth of it, rounded.
long long MonthlyWageTax(int year, long long baseCents) {
    const Tariff& tariff = TariffOf(year);
    const Q e = exact::Euro(12 * baseCents) - Q(132 + 60);
    Q tax = 0;
    for (const Bracket& b : tariff.brackets) {
        if (e > Q(b.from)) tax = b.base + (e - Q(b.from)) * b.rate;
    }
    tax = tax - tariff.credits;
    if (tariff.phasedCredit2002) tax = tax - PhasedCredit2002(e);
    return std::max(exact::Cents(tax / Q(12)), 0LL);
}

// The SV base of a month's gross pay (cents): capped at the maximum; in schilling periods to
// whole schillings.
long long SvBase(const CTarvCalc& calc, long long grossCents) {
    const long long base = std::min(grossCents, exact::CentsOf(calc.Hoechstbeitragsgrundlage));
    return calc.Jahr < 2002 ? exact::RoundHalfAway(exact::Euro(base)) * 100 : base;
}

// The employee SV of a month on a gross pay (cents): the base times the percentage (two
// decimals) the calculator found for it, rounded.
long long EmployeeSv(CTarvCalc& calc, long long grossCents) {
    return exact::Cents(exact::Euro(SvBase(calc, grossCents)) * exact::Decimal(calc.GetSVProzent(-1, true, true), 2) /
                        Q(100));
}

// The gross pay (cents) whose wage-tax base reaches the annual taxable amount `annual`.
long long GrossAtTaxable(int year, int code, long long annual) {
    const long long target = ((annual + 192) * 100 + 11) / 12;  // base cents
    long long gross = target;
    for (int i = 0; i < 4; ++i) {
        CTarvCalc calc = MarchOf(year, code);
        calc.Bezug = static_cast<double>(gross) / 100;
        calc.CalcMonat();
        gross = target + EmployeeSv(calc, gross);
    }
    return gross;
}

struct SweepCase {
    int year;
    int code;
};

std::string CaseName(const testing::TestParamInfo<SweepCase>& info) {
    return std::to_string(info.param.year) + (info.param.code == kSalaried ? "Salaried" : "Waged");
}

class MonthlyWageTaxSweep : public testing::TestWithParam<SweepCase> {};

// Every cent of gross pay around each bracket limit of the year (at least 20,000 amounts): the
// employee SV and the wage tax of the month to the cent.
TEST_P(MonthlyWageTaxSweep, EveryCentAroundEachBracketLimit) {
    const auto [year, code] = GetParam();
    const Tariff& tariff = TariffOf(year);
    const long long width = (20000 + static_cast<long long>(tariff.brackets.size()) - 1) /
                            static_cast<long long>(tariff.brackets.size());
    const CTarvCalc blank = MarchOf(year, code);
    int wrongTax = 0, wrongSv = 0, swept = 0;
    for (const Bracket& b : tariff.brackets) {
        const long long middle = GrossAtTaxable(year, code, b.from);
        for (long long gross = middle - width / 2; gross < middle - width / 2 + width; ++gross, ++swept) {
            CTarvCalc calc = blank;
            calc.Bezug = static_cast<double>(gross) / 100;
            calc.CalcMonat();
            const long long sv = EmployeeSv(calc, gross);
            const long long tax = MonthlyWageTax(year, gross - sv);
            const bool svRight = exact::CentsOf(calc.SVLfd) == sv;
            const bool taxRight = exact::CentsOf(calc.LSt) == tax;
            if (!svRight && ++wrongSv <= 3) ADD_FAILURE() << "gross " << gross << " cents: SV " << calc.SVLfd << ", exact " << sv;
            if (!taxRight && ++wrongTax <= 3) {
                ADD_FAILURE() << "gross " << gross << " cents: wage tax " << calc.LSt << ", exact " << tax << " cents";
            }
        }
    }
    EXPECT_EQ(wrongSv, 0) << "of " << swept;
    EXPECT_EQ(wrongTax, 0) << "of " << swept;
}

INSTANTIATE_TEST_SUITE_P(, MonthlyWageTaxSweep,
                         testing::Values(SweepCase{2002, kSalaried}, SweepCase{2002, kWaged}, SweepCase{2009, kSalaried},
                                         SweepCase{2009, kWaged}, SweepCase{2016, kSalaried}, SweepCase{2016, kWaged},
                                         SweepCase{2018, kSalaried}, SweepCase{2018, kWaged}),
                         CaseName);

// The month of the clerk's report: the exact tax is 91.725 and 81.495.
TEST(MonthlyWageTax, HalfCentTaxesRoundUp) {
    struct Case {
        double gross;
        double tax;
    };
    for (const Case c : {Case{1750.00, 91.73}, Case{1700.02, 81.50}}) {
        CTarvCalc calc = MarchOf(2018, kSalaried);
        calc.Bezug = c.gross;
        calc.CalcMonat();
        EXPECT_EQ(exact::CentsOf(calc.LSt), std::llround(c.tax * 100)) << c.gross;
    }
}

}  // namespace

namespace {

class ContributionSweep : public testing::TestWithParam<SweepCase> {};

// Every cent of gross pay over 200.00 (2,000.00 euro, 20,000.00 schilling; SV below its
// maximum base): the employee and employer SV and the employer's DB, DZ and municipal tax of the
// month to the cent. From 2002 the employer SV is kept unrounded in the month and rounded where
// it is summed and shown; before, the month rounds it, and the SV and municipal-tax bases are
// whole schillings.
TEST_P(ContributionSweep, EveryCentOfARangeOfPay) {
    const auto [year, code] = GetParam();
    const CTarvCalc blank = MarchOf(year, code);
    int wrong[5] = {};
    const char* const names[5] = {"employee SV", "employer SV", "DB", "DZ", "municipal tax"};
    const long long from = year < 2002 ? 2000000 : 200000;
    for (long long gross = from; gross < from + 20000; ++gross) {
        CTarvCalc calc = blank;
        calc.Bezug = static_cast<double>(gross) / 100;
        calc.CalcMonat();
        ASSERT_TRUE(calc.DBpflichtig && calc.DZpflichtig && calc.Kompflichtig);
        const long long kommBase = year < 2002 ? exact::RoundHalfAway(exact::Euro(gross)) * 100 : gross;
        ASSERT_EQ(exact::CentsOf(calc.DBBemessung), gross);
        ASSERT_EQ(exact::CentsOf(calc.KommStBemessung), kommBase);
        const auto share = [](long long base, double percent) {
            return exact::Cents(exact::Euro(base) * exact::Decimal(percent, 4) / Q(100));
        };
        const long long expected[5] = {
            EmployeeSv(calc, gross), share(SvBase(calc, gross), calc.GetDGSVProzent(-1, true) - calc.BonusMinderung),
            share(gross, calc.DBProzent), share(gross, calc.DZProzent), share(kommBase, calc.KommStProzent)};
        const double actual[5] = {calc.SVLfd, RoundValue(calc.DGSV, 2), calc.DB, calc.DZ, calc.KommSt};
        for (int i = 0; i < 5; ++i) {
            if (exact::CentsOf(actual[i]) != expected[i] && ++wrong[i] <= 3) {
                ADD_FAILURE() << "gross " << gross << " cents: " << names[i] << ' ' << actual[i] << ", exact "
                              << expected[i] << " cents";
            }
        }
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wrong[i], 0) << names[i] << " of 20000";
}

INSTANTIATE_TEST_SUITE_P(, ContributionSweep,
                         testing::Values(SweepCase{2001, kSalaried}, SweepCase{2002, kSalaried}, SweepCase{2002, kWaged},
                                         SweepCase{2009, kSalaried}, SweepCase{2009, kWaged}, SweepCase{2018, kSalaried},
                                         SweepCase{2018, kWaged}),
                         CaseName);

}  // namespace

namespace {

class SpecialPaymentSweep : public testing::TestWithParam<SweepCase> {};

// The first special payment of the year, within the annual sixth: the employee and employer SV
// on it, and the 6 % of what is left after the SV and the tax-free 620, for every cent of
// Christmas pay from 1,000.00 to 1,199.99.
TEST_P(SpecialPaymentSweep, SixPercentOfEveryCentOfChristmasPay) {
    const auto [year, code] = GetParam();
    CTarvCalc blank = calc_test::MakeEmployeeMonth(year, 6, code, &calc_test::Wien());
    blank.Bezug = 2000;
    blank.SZFixTab00 = 12000;
    int wrongSv = 0, wrongTax = 0, wrongEmployer = 0;
    for (long long pay = 100000; pay < 120000; ++pay) {
        CTarvCalc calc = blank;
        calc.SZVarTab001 = static_cast<double>(pay) / 100;
        calc.CalcMonat();
        ASSERT_EQ(calc.SZSteuersatz, 6);
        ASSERT_EQ(exact::CentsOf(calc.SZFreibetragOffen), 62000);
        const long long sv =
            exact::Cents(exact::Euro(pay) * exact::Decimal(calc.GetSVSZProzent(true, true), 2) / Q(100));
        const long long tax = exact::Cents(exact::Euro(pay - 62000 - sv) * Q(6, 100));
        if (exact::CentsOf(calc.SVSZ) != sv && ++wrongSv <= 3) {
            ADD_FAILURE() << "pay " << pay << " cents: SV " << calc.SVSZ << ", exact " << sv << " cents";
        }
        if (exact::CentsOf(calc.GetLStSZ()) != tax && ++wrongTax <= 3) {
            ADD_FAILURE() << "pay " << pay << " cents: tax " << calc.GetLStSZ() << ", exact " << tax << " cents";
        }
        const long long employer =
            exact::Cents(exact::Euro(pay) * exact::Decimal(calc.GetDGSVSZProzent(true) - calc.BonusMinderung, 4) / Q(100));
        if (exact::CentsOf(calc.DGSVSZ) != employer && ++wrongEmployer <= 3) {
            ADD_FAILURE() << "pay " << pay << " cents: employer SV " << calc.DGSVSZ << ", exact " << employer << " cents";
        }
    }
    EXPECT_EQ(wrongEmployer, 0) << "of 20000";
    EXPECT_EQ(wrongSv, 0) << "of 20000";
    EXPECT_EQ(wrongTax, 0) << "of 20000";
}

INSTANTIATE_TEST_SUITE_P(, SpecialPaymentSweep,
                         testing::Values(SweepCase{2002, kSalaried}, SweepCase{2009, kWaged}, SweepCase{2018, kSalaried}),
                         CaseName);

}  // namespace

// The schilling tariffs tax the annual amount in whole hundreds. For every base in quarter
// schillings from 5,000 to 50,000 whose exact annual amount (12 x the base less the flat
// allowances) ends in 50, the tax equals that of the base 0.04 higher, whose annual amount lies
// safely inside the same hundred.
TEST(SchillingWageTax, AnnualAmountsEndingIn50RoundUpToTheirHundred) {
    for (const int year : {1996, 1999, 2001}) {
        CTarvCalc calc = calc_test::MakeEmployeeMonth(year, 3);
        const long long allowances = exact::CentsOf(calc.Werbungskostenpauschale + calc.Sonderausgabenpauschale);
        int wrong = 0, swept = 0;
        for (long long base = 500000; base < 5000000; base += 25) {
            if ((12 * base - allowances) % 10000 != 5000) continue;
            ++swept;
            const double tax = calc.CalcLSt(static_cast<double>(base) / 100, 30);
            const double inside = calc.CalcLSt(static_cast<double>(base + 4) / 100, 30);
            if (tax != inside && ++wrong <= 3) ADD_FAILURE() << year << " base " << base << " groschen: " << tax << " vs " << inside;
        }
        EXPECT_EQ(wrong, 0) << year << ", of " << swept;
    }
}

namespace {

// A month of a salaried employee with the current pay, and a 13th of the same amount within the
// annual sixth when asked for.
CTarvCalc MonthWithThirteenth(int year, int month, long long payCents, bool thirteenth) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month, kSalaried, &calc_test::Wien());
    calc.eCardAnzahl = 0;
    calc.Bezug = static_cast<double>(payCents) / 100;
    calc.SZFixTab00 = static_cast<double>(2 * payCents) / 100;
    if (thirteenth) calc.SZVarTab001 = calc.Bezug;
    calc.CalcMonat();
    return calc;
}

// The payslips the clerk checked: the current wage tax is the tax on the pay less the SV withheld
// on it, whatever the special payment beside it (the SV on the 13th stays with the 13th).
TEST(SpecialPaymentWithinTheSixth, CurrentWageTaxOfTheClerksMonths) {
    struct Case {
        int year;
        long long pay;
        long long tax;
    };
    for (const Case c : {Case{2023, 499000, 98723}, Case{2019, 150370, 5259}}) {
        SCOPED_TRACE(c.year);
        const CTarvCalc june = MonthWithThirteenth(c.year, 6, c.pay, true);
        EXPECT_EQ(exact::CentsOf(june.LSt), c.tax);
        EXPECT_EQ(june.SVSZUeberhangRegulaer, 0.0);
        EXPECT_EQ(exact::CentsOf(MonthWithThirteenth(c.year, 3, c.pay, false).LSt), c.tax);
    }
}

struct SixthSweep {
    int from, to;   // years
    int stepCents;  // of the current pay
};

class SpecialPaymentWithinTheSixthSweep : public testing::TestWithParam<SixthSweep> {};

// A 13th within the sixth beside the current pay: the tax base of current pay is the pay less the
// SV withheld on it, to the cent, and no SV lies above the sixth. Every 37th cent the wage tax is
// also compared with that of the same month without the 13th. Until 1996 the SV on special
// payments still came off current pay, so the sweep starts with 1997.
TEST_P(SpecialPaymentWithinTheSixthSweep, CurrentWageTaxIsTheSame) {
    const auto [from, to, step] = GetParam();
    for (int year = from; year <= to; ++year) {
        int wrong = 0;
        for (long long pay = 150000; pay <= 600000; pay += step) {
            const CTarvCalc with = MonthWithThirteenth(year, 6, pay, true);
            const long long base = pay - exact::CentsOf(with.SVLfd);
            bool right = exact::CentsOf(with.LStBemessung) == base && with.SVSZUeberhangRegulaer == 0;
            double without = with.LSt;
            if ((pay - 150000) % 37 == 0) {
                without = MonthWithThirteenth(year, 6, pay, false).LSt;
                right = right && with.LSt == without;
            }
            if (!right && ++wrong <= 3) {
                ADD_FAILURE() << year << " pay " << pay << " cents: tax base " << with.LStBemessung << ", exact " << base
                              << " cents; wage tax " << with.LSt << " with the 13th, " << without
                              << " without; SV above the sixth " << with.SVSZUeberhangRegulaer;
            }
        }
        EXPECT_EQ(wrong, 0) << year;
    }
}

INSTANTIATE_TEST_SUITE_P(, SpecialPaymentWithinTheSixthSweep,
                         testing::Values(SixthSweep{2019, 2026, 1}, SixthSweep{1997, 2018, 37}),
                         [](const testing::TestParamInfo<SixthSweep>& info) {
                             return std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

}  // namespace
