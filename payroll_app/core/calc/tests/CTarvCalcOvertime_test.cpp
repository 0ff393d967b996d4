#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/OvertimeOracle.h"
#include "shared/Money.h"
#include "shared/NumericHelpers.h"

using calc_test::FakeEnvironment;

namespace {

// A month with the default SV symbol of the environment's settings, 0 in every case here.
CTarvCalc MakeMonth(int year, int month, const CalcEnvironment* env = nullptr) {
    return calc_test::MakeMonth(year, month, 0, env);
}

}  // namespace

TEST(CTarvCalcOvertime, AmountsFromDivisorAndPremiums) {
    struct Case {
        const char* name;
        int ueberteiler;
        double teiler, kv;
        double grundlohn, betrag50, betrag100;
    };
    const Case cases[] = {
        {"divisor 0, setting 0: 173", 0, 0, 0, 20, 300, 200},
        {"divisor 0, setting 160", 160, 0, 0, 21.625, 324.375, 216.25},
        {"own divisor 346", 160, 346, 0, 10, 150, 100},
        // Premium on the collective-agreement wage 10: 10 x (20 + 5), 5 x (20 + 10).
        {"collective-agreement wage", 0, 0, 10, 20, 250, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEnvironment env;
        env.settings().Ueberteiler = c.ueberteiler;
        CTarvCalc calc = MakeMonth(2015, 3, &env);
        calc.Ueberstundenteiler = c.teiler;
        calc.Kollektivvertragslohn = c.kv;
        calc.Bezug = 3460;
        calc.Ueberstunden50 = 10;
        calc.Ueberstunden100 = 5;
        calc.CalcUeberstunden();
        EXPECT_DOUBLE_EQ(calc.Ueberstundengrundlohn, c.grundlohn);
        EXPECT_NEAR(calc.Ueberstunden50Betrag, c.betrag50, 0.005);
        EXPECT_NEAR(calc.Ueberstunden100Betrag, c.betrag100, 0.005);
        EXPECT_NEAR(calc.UeberstundenGesamt, RoundValue(c.betrag50, 2) + RoundValue(c.betrag100, 2), 0.005);
        EXPECT_GT(calc.Ueberstundenteiler, 0) << "the divisor used is kept";
    }
}

TEST(CTarvCalcOvertime, FixedAmountsStayAsTyped) {
    CTarvCalc calc = MakeMonth(2015, 3);
    calc.UeberstundenFix = calc.MehrstundenFix = 1;
    calc.Bezug = 3460;
    calc.Ueberstunden50 = 10;
    calc.Ueberstunden50Betrag = 123.45;
    calc.Mehrstunden1 = 4;
    calc.Mehrstunden1Betrag = 67.89;
    calc.CalcUeberstunden();
    calc.CalcMehrstunden();
    EXPECT_DOUBLE_EQ(calc.Ueberstunden50Betrag, 123.45);
    EXPECT_DOUBLE_EQ(calc.Mehrstunden1Betrag, 67.89);
}

TEST(CTarvCalcOvertime, AdditionalHoursAndANegativeSetting) {
    FakeEnvironment env;
    CTarvCalc calc = MakeMonth(2015, 3, &env);
    calc.Bezug = 3460;
    calc.Mehrstunden1 = 4;
    calc.Mehrstundenproc1 = 25;
    calc.Mehrstunden3 = 2;
    calc.CalcMehrstunden();
    EXPECT_DOUBLE_EQ(calc.Mehrstundenteiler, 173);
    EXPECT_NEAR(calc.Mehrstunden1Betrag, 100, 0.005);
    EXPECT_NEAR(calc.Mehrstunden3Betrag, 40, 0.005);
    EXPECT_NEAR(calc.MehrstundenGesamt, 140, 0.005);

    env.settings().Mehrteiler = -346;
    CTarvCalc negative = MakeMonth(2015, 3, &env);
    negative.Bezug = 3460;
    negative.Mehrstunden1 = 4;
    negative.CalcMehrstunden();
    EXPECT_DOUBLE_EQ(negative.Mehrstundenteiler, -346);
    EXPECT_NEAR(negative.Mehrstunden1Betrag, -40, 0.005);
}

TEST(CTarvCalcOvertime, TaxFreePremiums) {
    struct Case {
        const char* name;
        int year;
        double ue50, mehr1;
        int proc1;
        double schmutz;
        int nacht;
        double ueberstunden, zuschlaege;
    };
    const Case cases[] = {
        {"12 h at 50 % in 2012: 10 h x 10 capped at 86", 2012, 12, 0, 0, 0, 0, 86, 0},
        // 4 h x 10 + 6 of the 8 additional hours x 5 (premium 25 %).
        {"4 h overtime and 8 additional hours in 2009", 2009, 4, 8, 25, 0, 0, 70, 0},
        {"allowances capped at 360", 2015, 0, 0, 0, 600, 0, 0, 360},
        {"night work raises the cap to 540", 2015, 0, 0, 0, 600, 1, 0, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 3);
        calc.SetNachtarbeit(c.nacht);
        calc.Bezug = 3460;
        calc.Ueberstunden50 = c.ue50;
        calc.Mehrstunden1 = c.mehr1;
        calc.Mehrstundenproc1 = c.proc1;
        calc.Schmutzzulage = c.schmutz;
        calc.CalcUeberstunden();
        calc.CalcMehrstunden();
        calc.CalcLStfreiUeberstunden();
        EXPECT_NEAR(calc.LStfrei68Ueberstunden, c.ueberstunden, 0.005);
        EXPECT_NEAR(calc.LStfrei68Zuschlaege, c.zuschlaege, 0.005);
        EXPECT_NEAR(calc.LStfrei68Gesamt, c.ueberstunden + c.zuschlaege, 0.005);
    }
}

// A collective-agreement wage equal to the hourly wage (3.460,00 over 173 hours: 20,00) frees the
// same premium as the hourly wage: the same hours are tax-free on either, and hours taken back on
// the overtime line (a negative line) free no premium on either.
TEST(CTarvCalcOvertime, ACollectiveAgreementWageEqualToTheHourlyWageFreesTheSamePremium) {
    struct Case {
        const char* name;
        double ue50, mehr1;
        double ueberstunden;
    };
    const Case cases[] = {
        {"12 h overtime: 10 h x 10", 12, 0, 86},
        {"4 h overtime, 8 h additional: 10 h x 10", 4, 8, 86},
        {"-5 h overtime, 4 h additional: 4 h x 10", -5, 4, 40},
    };
    for (const Case& c : cases) {
        for (const double kv : {0.0, 20.0}) {
            SCOPED_TRACE(std::string(c.name) + (kv > 0 ? ", on the collective-agreement wage" : ", on the pay"));
            CTarvCalc calc = MakeMonth(2015, 3);
            calc.Bezug = 3460;
            calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
            calc.Kollektivvertragslohn = kv;
            calc.Ueberstunden50 = c.ue50;
            calc.Mehrstunden1 = c.mehr1;
            calc.Mehrstundenproc1 = 50;
            calc.CalcUeberstunden();
            calc.CalcMehrstunden();
            calc.CalcLStfreiUeberstunden();
            EXPECT_EQ(Money::FromAmount(calc.LStfrei68Ueberstunden).Cents(), Money::FromAmount(c.ueberstunden).Cents());
        }
    }
}

TEST(CTarvCalcCommuter, AllowanceOfTheMonthWithPhaseIn) {
    struct Case {
        const char* name;
        int year, kilometer, einschleifung, claimed;
        double amount;
    };
    const Case cases[] = {
        {"band 2 large, 2014, phase-in 2/3", 2014, 2, 1, 1, 142.67},
        {"band 2 large, 2014, phase-in 1/3", 2014, 2, 2, 1, 71.33},
        {"band 2 large, 2014, full", 2014, 2, 0, 1, 214},
        {"2012 knows no phase-in", 2012, 2, 1, 1, 214},
        {"no band", 2014, -1, 0, 1, 0},
        {"not claimed", 2014, 2, 0, 0, 0},
        {"year without rules", 2027, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(c.year, 3);
        calc.Zumutbar = 1;
        calc.Kilometer = c.kilometer;
        calc.PendlerpauschaleEinschleifung = c.einschleifung;
        calc.Pendlerpauschale = c.claimed;
        EXPECT_NEAR(calc.CalcPendlerpauschale(), c.amount, 0.005);
        EXPECT_NEAR(calc.PendlerpauschaleMonat, c.amount, 0.005);
    }
    CTarvCalc half = MakeMonth(2012, 3);
    half.SetAbrechnungsbistag(15);
    half.Zumutbar = half.Pendlerpauschale = 1;
    half.Kilometer = 2;
    EXPECT_NEAR(half.GetPendlerpauschaleAnteilig(), 107, 0.005);
}

// Degenerate inputs must never leave NaN or infinity in any field.
TEST(CTarvCalcDegenerate, EveryDoubleFieldStaysFinite) {
    struct Case {
        const char* name;
        std::function<void(CTarvCalc&)> setUp;
    };
    const Case cases[] = {
        {"zero SV days", [](CTarvCalc& c) { c.SetAbrechnungsvontag(20); c.SetAbrechnungsbistag(10); c.Bezug = 2000; }},
        {"notice days eat all SV days",
         [](CTarvCalc& c) { c.Bezug = 2000; c.KueentSVBemessung = 500; c.KueentTage = 30; c.SVTage = 30; }},
        {"negative bases", [](CTarvCalc& c) { c.Bezug = -2000; c.SachbezugGesamt = -300; c.SZVarTab401 = -50; }},
        {"holiday compensation without days after notice",
         [](CTarvCalc& c) { c.Abrbis = 20; c.KueentSVBemessung = 1200; c.KueentTage = 40; c.ErsatzBrutto1Bezug = 300; }},
        {"hours without amounts", [](CTarvCalc& c) { c.UeberstundenFix = c.MehrstundenFix = 1; c.Ueberstunden50 = 0;
                                                      c.Mehrstunden1 = 0; c.Mehrstunden2 = 3; c.Mehrstundenproc1 = -100; }},
        {"premium of -100 %", [](CTarvCalc& c) { c.Ueberstundenfrei = 2; c.Ueberstundenfreiproc = -100; c.Mehrstunden1 = 2;
                                                  c.Mehrstundenproc1 = -100; c.Bezug = 1000; }},
        {"fund member without days", [](CTarvCalc& c) { c.MVKasse = 1; c.MVAbTag = 1; c.MVAbMonat = 1; c.MVAbJahr = 2010;
                                                         c.SVTage = 0; c.Bezug = 1000; }},
        {"1998 holiday compensation without SV days", [](CTarvCalc& c) { c.SetAbrechnungsjahr(1998);
                                                       c.UAUEJahresviertel = 900; c.UAUESVTageSZ = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2015, 6);
        calc.SvSymbol = 20;
        c.setUp(calc);
        calc.UBahn = 1;
        calc.CalcMonat();
        for (const CalcField& field : CalcFieldTable::Fields()) {
            for (int i = 0; i < field.count; ++i) {
                const CalcFieldPtr element = field.at(calc, i);
                if (auto* p = std::get_if<double*>(&element)) {
                    EXPECT_TRUE(std::isfinite(**p)) << field.name << "[" << i << "]";
                }
            }
        }
    }
}

namespace {

// n / d to the whole number, halves up (n, d > 0).
long long RoundedQuotient(__int128 n, __int128 d) { return static_cast<long long>((2 * n + d) / (2 * d)); }

}  // namespace

// The calculator's own amounts of hours, where no sheet forms them (the batch run, the annual
// gross-up), are the exact h x pay / divisor x (100 % + p) (with a collective-agreement wage K
// and surcharge z: h x (pay / divisor + p x K x (100 % + z))) rounded once to the cent, halves
// up, and held as that cent amount: every quarter hour to 40 h, monthly pays 1.500,00-6.000,00 in
// steps of 7,37 on the divisors 173, 160 and 100, and every premium the sheets know. The double
// product was held a hair below many halves (1.501,64 over 173 hours, 1,25 h at 50 %: 16,275
// held as 16,27499...), which every sum in cents took as the cent below.
TEST(CTarvCalcOvertime, AmountsOfHoursAreTheExactAmountRoundedOnce) {
    struct Kv {
        long long cents;
        int surcharge;
    };
    CTarvCalc calc = MakeMonth(2015, 3);
    int centOff = 0;    // a sum in cents takes another cent
    int unrounded = 0;  // the right cent, but not held as the cent amount
    const auto check = [&](const char* line, double held, long long exact, long long pay, long long divisor,
                           long long hundredths, int premium, const Kv& kv) {
        if (held == Money::FromCents(exact).Amount()) return;
        const bool off = Money::FromAmount(held).Cents() != exact;
        if (++(off ? centOff : unrounded) <= 3) {
            ADD_FAILURE() << line << ": pay " << pay << " cents over " << divisor << " hours, " << hundredths
                          << " hundredths of an hour at " << premium << " %, K " << kv.cents << " cents + "
                          << kv.surcharge << " %: held " << std::setprecision(17) << held << ", exact " << exact
                          << " cents";
        }
    };
    for (const Kv kv : {Kv{0, 0}, Kv{1234, 20}, Kv{1567, 25}}) {
        calc.Kollektivvertragslohn = static_cast<double>(kv.cents) / 100;
        calc.Kollektivlohnzuschlag = kv.surcharge;
        for (long long pay = 150000; pay <= 600000; pay += 737) {
            for (const long long divisor : {173LL, 160LL, 100LL}) {
                for (long long hundredths = 25; hundredths <= 4000; hundredths += 25) {
                    for (const int premium : {0, 25, 50, 100}) {
                        const double hours = static_cast<double>(hundredths) / 100;
                        calc.Bezug = static_cast<double>(pay) / 100;
                        calc.Ueberstundenteiler = calc.Mehrstundenteiler = static_cast<double>(divisor);
                        calc.Ueberstunden50 = calc.Ueberstunden100 = calc.Ueberstundenfrei = calc.UeberstundenLSt = hours;
                        calc.Mehrstunden1 = calc.Mehrstunden2 = calc.Mehrstunden3 = hours;
                        calc.Ueberstundenfreiproc = calc.UeberstundenLStproc = premium;
                        calc.Mehrstundenproc1 = calc.Mehrstundenproc2 = calc.Mehrstundenproc3 = premium;
                        calc.CalcUeberstunden();
                        calc.CalcMehrstunden();
                        // In cents: h/100 x (pay x 100 / (divisor x 100) + p/100 x K x (100 + z)/100).
                        const auto exact = [&](int p) {
                            const __int128 perHour = static_cast<__int128>(pay) * 10000 +
                                                     static_cast<__int128>(p) * kv.cents * (100 + kv.surcharge) * divisor;
                            if (kv.cents == 0) {
                                return RoundedQuotient(static_cast<__int128>(hundredths) * pay * (100 + p), divisor * 10000);
                            }
                            return RoundedQuotient(hundredths * perHour, static_cast<__int128>(divisor) * 1000000);
                        };
                        const long long e50 = exact(50), e100 = exact(100), ep = exact(premium);
                        check("50 %", calc.Ueberstunden50Betrag, e50, pay, divisor, hundredths, 50, kv);
                        check("100 %", calc.Ueberstunden100Betrag, e100, pay, divisor, hundredths, 100, kv);
                        check("tax-free line", calc.UeberstundenfreiBetrag, ep, pay, divisor, hundredths, premium, kv);
                        check("taxed line", calc.UeberstundenLStBetrag, ep, pay, divisor, hundredths, premium, kv);
                        for (const double held : {calc.Mehrstunden1Betrag, calc.Mehrstunden2Betrag, calc.Mehrstunden3Betrag}) {
                            check("additional hours", held, ep, pay, divisor, hundredths, premium, kv);
                        }
                        check("overtime total", calc.UeberstundenGesamt, e50 + e100 + 2 * ep, pay, divisor, hundredths,
                              premium, kv);
                        check("additional-hours total", calc.MehrstundenGesamt, 3 * ep, pay, divisor, hundredths,
                              premium, kv);
                    }
                }
            }
        }
    }
    EXPECT_EQ(centOff, 0) << "a cent off";
    EXPECT_EQ(unrounded, 0) << "held unrounded";
}

// Halves of a cent that the double product held a hair low; the sheet's figure of 1/4 h at 10,28.
TEST(CTarvCalcOvertime, HalfCentsOfHoursRoundUp) {
    struct Case {
        const char* name;
        double bezug;
        double hours;
        int premium;  // of the tax-free line; the 50 % line has the same hours
        double line, at50;
    };
    const Case cases[] = {
        {"1/4 h at 10,28 (1.778,44 over 173)", 1778.44, 0.25, 50, 3.86, 3.86},
        {"1,25 h on 1.501,64 over 173", 1501.64, 1.25, 50, 16.28, 16.28},
        {"1,5 h at 25 % on 1.501,64 over 173", 1501.64, 1.5, 25, 16.28, 19.53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = MakeMonth(2015, 3);
        calc.Bezug = c.bezug;
        calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
        calc.Ueberstunden50 = calc.Ueberstundenfrei = calc.Mehrstunden1 = c.hours;
        calc.Ueberstundenfreiproc = calc.Mehrstundenproc1 = c.premium;
        calc.CalcUeberstunden();
        calc.CalcMehrstunden();
        EXPECT_EQ(Money::FromAmount(calc.Ueberstunden50Betrag).Cents(), Money::FromAmount(c.at50).Cents());
        EXPECT_EQ(Money::FromAmount(calc.UeberstundenfreiBetrag).Cents(), Money::FromAmount(c.line).Cents());
        EXPECT_EQ(Money::FromAmount(calc.Mehrstunden1Betrag).Cents(), Money::FromAmount(c.line).Cents());
        EXPECT_EQ(Money::FromAmount(calc.UeberstundenGesamt).Cents(), Money::FromAmount(c.at50 + c.line).Cents());
    }
}

// The tax-free premiums of § 68 are amounts of pay like the lines they come from: the premium of
// the first tax-free hours (overtime first, then additional hours) and the premiums of § 68 (1)
// are each formed exactly and rounded once to the cent, and the month's tax base takes them so.
// On the collective-agreement wage K with surcharge z: hours x p x K x (100 % + z); else hours x p
// x pay / divisor, never a share of a line's rounded amount. Every quarter hour of overtime to
// 40 h beside 0 / 2,5 / 7,75 / 12 additional hours at 25 and 50 %, with 10 and 18 tax-free hours,
// on K 10,00-29,99 in steps of 0,37 and z 0 / 20 / 25 %, and on pays 1.500,00-6.000,00 in steps
// of 37,37 over 173 hours.
TEST(CTarvCalcOvertime, TaxFreePremiumsAreTheExactPremiumsRoundedOnce) {
    // An exact sum of fractions of a cent.
    struct Fraction {
        __int128 n = 0, d = 1;
        void Add(__int128 numerator, __int128 denominator) {
            n = n * denominator + numerator * d;
            d *= denominator;
        }
        long long Cents() const { return RoundedQuotient(n, d); }
    };
    CTarvCalc calc = MakeMonth(2015, 3);
    int wrong = 0;
    const auto check = [&](const char* what, double held, long long exact, long long wage, long long u, long long m1,
                           int p1, long long h) {
        if (held == Money::FromCents(exact).Amount()) return;
        if (++wrong <= 5) {
            ADD_FAILURE() << what << ": wage " << wage << " cents, " << u << " + " << m1 << " hundredths of an hour at "
                          << p1 << " %, " << h << " hundredths tax-free: held " << std::setprecision(17) << held
                          << ", exact " << exact << " cents";
        }
    };
    const auto run = [&](long long u, long long m1, int p1, long long h) {
        calc.Ueberstunden50 = calc.Ueberstunden100 = static_cast<double>(u) / 100;
        calc.Mehrstunden1 = calc.Ueberstundenfrei = static_cast<double>(m1) / 100;
        calc.Mehrstunden2 = 5;
        calc.Mehrstundenproc1 = calc.Ueberstundenfreiproc = p1;
        calc.Mehrstundenproc2 = 50;
        calc.UeberstundenFreiAnzahl = static_cast<double>(h) / 100;
        calc.UeberstundenFreiBetrag = calc.SEGFreibetrag = 1000000;  // no cap
        calc.Nachtarbeitsfaktor = 1;
        calc.Schmutzzulage = 12.34;
        calc.LSt68SvpflichtigGesamt = 0;
        calc.CalcUeberstunden();
        calc.CalcMehrstunden();
        calc.CalcLStfreiUeberstunden();
    };
    // The tax-free hours of each line: overtime first, then additional hours of lines 1 and 2.
    struct Hours {
        long long m, d, e;
    };
    const auto taxFree = [](long long u, long long m1, long long m2, long long h) {
        const long long m = std::min(u, h);
        const long long d = std::min(h - m, m1);
        const long long e = std::min(h - m - d, m2);
        return Hours{m, d, e};
    };
    for (const long long h : {1000LL, 1800LL}) {
        for (long long u = 0; u <= 4000; u += 25) {
            for (const long long m1 : {0LL, 250LL, 775LL, 1200LL}) {
                for (const int p1 : {25, 50}) {
                    if (u == 0 && m1 == 0) continue;
                    const Hours free = taxFree(u, m1, 500, h);
                    calc.Kollektivvertragslohn = 0;
                    for (long long pay = 150000; pay <= 600000; pay += 3737) {
                        calc.Bezug = static_cast<double>(pay) / 100;
                        calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
                        run(u, m1, p1, h);
                        // hundredths of hours x per cent x pay over 173 hours, in cents
                        Fraction q;
                        q.Add(static_cast<__int128>(free.m * 50 + free.d * p1 + free.e * 50) * pay, 173 * 10000);
                        Fraction z;
                        z.Add(static_cast<__int128>(m1 * p1 + u * 100) * pay, 173 * 10000);
                        z.Add(1234, 1);
                        check("overtime premium", calc.LStfrei68Ueberstunden, q.Cents(), pay, u, m1, p1, h);
                        check("other premiums", calc.LStfrei68Zuschlaege, z.Cents(), pay, u, m1, p1, h);
                    }
                    for (long long k = 1000; k <= 2999; k += 37) {
                        for (const int surcharge : {0, 20, 25}) {
                            calc.Bezug = 3000;
                            calc.Kollektivvertragslohn = static_cast<double>(k) / 100;
                            calc.Kollektivlohnzuschlag = surcharge;
                            run(u, m1, p1, h);
                            // hundredths of hours x per cent x K x (100 + z) per cent, in cents
                            const __int128 kz = static_cast<__int128>(k) * (100 + surcharge);
                            const long long q =
                                RoundedQuotient((free.m * 50 + free.d * p1 + free.e * 50) * kz, 1000000);
                            const long long z = RoundedQuotient((m1 * p1 + u * 100) * kz, 1000000) + 1234;
                            check("overtime premium on K", calc.LStfrei68Ueberstunden, q, k, u, m1, p1, h);
                            check("other premiums on K", calc.LStfrei68Zuschlaege, z, k, u, m1, p1, h);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// 2023, salaried 2.800,00, 20 overtime hours at 50 % over 173 hours: the premium of the first
// 10 hours is 10 x 2.800/173 x 50 % = 80,9249 → 80,92 (not the premium's share of the rounded
// 485,55 of all 20 hours, 80,925 → 80,93); the month's wage-tax base takes that figure.
TEST(CTarvCalcOvertime, TaxFreePremiumOfTheFirstHoursIsRoundedOnce) {
    CTarvCalc calc = MakeMonth(2023, 3);
    calc.Bezug = 2800;
    calc.Ueberstundenteiler = 173;
    calc.Ueberstunden50 = 20;
    calc.CalcMonat();
    EXPECT_EQ(Money::FromAmount(calc.Ueberstunden50Betrag).Cents(), 48555);
    EXPECT_EQ(Money::FromAmount(calc.LStfrei68Ueberstunden).Cents(), 8092);

    CTarvCalc without = MakeMonth(2023, 3);
    without.Bezug = 2800;
    without.Ueberstundenteiler = 173;
    without.Ueberstunden50 = 20;
    without.UeberstundenFreiAnzahl = 0;  // the same month without tax-free hours
    without.CalcMonat();
    EXPECT_EQ(Money::FromAmount(calc.LStBemessung).Cents() + 8092, Money::FromAmount(without.LStBemessung).Cents());

    // The overtime sheet keeps its amounts (the calculator forms none): an amount the sheet formed
    // from the hours, on the pay over the divisor or on a typed base wage, gives the premium of
    // the hours; a flat amount gives its premium's share, 500,00 x 50/150 x 10/20 = 83,33.
    struct Case {
        const char* name;
        double divisor, typedWage, amount;
        long long free;
    };
    const Case cases[] = {
        {"formed over the divisor", 173, 0, 485.55, 8092},
        {"formed on the typed base wage 16,18", 0, 16.18, 485.40, 8090},
        {"a flat amount", 173, 0, 500.00, 8333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc sheet = MakeMonth(2023, 3);
        sheet.UeberstundenFix = 1;
        sheet.Bezug = 2800;
        sheet.Ueberstundenteiler = c.divisor;
        sheet.Ueberstundengrundlohn = c.typedWage;
        sheet.Ueberstunden50 = 20;
        sheet.Ueberstunden50Betrag = c.amount;
        sheet.CalcMonat();
        EXPECT_EQ(Money::FromAmount(sheet.LStfrei68Ueberstunden).Cents(), c.free);
    }
}

// Overtime taken back (-5 hours at 50 %) and 25 additional hours at 50 % on 1.500,00 over 173
// hours: the additional hours get the premium of the period's tax-free hours and no more, the
// hours taken back free none. On the collective-agreement wage 9,00 the premium is taken on it.
TEST(CTarvCalcOvertime, HoursTakenBackFreeNoFurtherHours) {
    struct Case {
        int year;
        double kollektivlohn;
        long long free;  // cents
    };
    const Case cases[] = {
        {2023, 0, 4335},  // 10 h x 1.500,00/173 x 50 %
        {2024, 0, 7803},  // 18 h
        {2026, 0, 6503},  // 15 h
        {2023, 9, 4500},  // 10 h x 9,00 x 50 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ", collective-agreement wage " << c.kollektivlohn);
        CTarvCalc calc = MakeMonth(c.year, 3);
        calc.Bezug = 1500;
        calc.Kollektivvertragslohn = c.kollektivlohn;
        calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
        calc.Ueberstunden50 = -5;
        calc.Mehrstunden1 = 25;
        calc.Mehrstundenproc1 = 50;
        calc.CalcMonat();
        EXPECT_EQ(Money::FromAmount(calc.LStfrei68Ueberstunden).Cents(), c.free);
    }
}

// The same premium through the whole month's run on a calculator prepared as the batch run
// prepares each employee's (the period's billed days set, then reset), and the wage-tax base the
// month hands on (to the stored month, and so to the engine's callers): the pay with the overtime
// less SV less the exact premium. Pays in steps of 71,13, every hour from 1 to 40 and the quarter
// hours around each rule period's tax-free hours, at 25, 50 and 100 %.
TEST(CTarvCalcOvertime, TaxFreePremiumThroughTheMonthsRunAndItsTaxBase) {
    int differ = 0;
    for (const overtime_oracle::Rule& rule : overtime_oracle::kRules) {
        if (rule.from < 200201) continue;  // the schilling base was rounded to whole units
        CTarvCalc prepared;
        prepared.SetAbrechnungsjahr(rule.from / 100);
        prepared.SetAbrechnungsmonat(rule.from % 100);
        prepared.SetAbrechnungsvontag(1);
        prepared.SetAbrechnungsbistag(31);
        prepared.Reset();
        std::vector<long long> hours;
        for (long long h = 100; h <= 4000; h += 100) hours.push_back(h);
        for (long long h = rule.hours - 75; h <= rule.hours + 75; h += 25) hours.push_back(h);
        for (long long pay = 150000; pay <= 600000; pay += 7113) {
            for (const long long h : hours) {
                for (const int p : {25, 50, 100}) {
                    CTarvCalc calc(prepared);
                    calc.Bezug = static_cast<double>(pay) / 100;
                    calc.Ueberstundenteiler = calc.Mehrstundenteiler = 173;
                    calc.Mehrstunden1 = static_cast<double>(h) / 100;
                    calc.Mehrstundenproc1 = p;
                    calc.CalcMonat();
                    const long long exact = overtime_oracle::TaxFreePremium(rule, pay, 173, h, p);
                    const long long base = Money::FromAmount(calc.Bruttobezug).Cents() -
                                           Money::FromAmount(calc.SVLfd).Cents() - exact;
                    const bool right = Money::FromAmount(calc.LStfrei68Ueberstunden).Cents() == exact &&
                                       Money::FromAmount(calc.LStBemessung).Cents() == base;
                    if (!right && ++differ <= 5) {
                        ADD_FAILURE() << rule.from << ": pay " << pay << " cents, " << h << " hundredths at " << p
                                      << " %: premium " << calc.LStfrei68Ueberstunden << " base " << calc.LStBemessung
                                      << ", exact " << exact << " and " << base << " cents";
                    }
                }
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
