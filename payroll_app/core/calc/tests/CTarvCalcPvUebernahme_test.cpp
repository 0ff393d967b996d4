// The working pensioner of 2024 and 2025: the state takes over the employee's PV share on current
// pay up to twice the marginal limit. Each month is worked out here in whole cents and fractions
// from the law's own figures (SV shares without unemployment past the pension age, the marginal
// limit, the tariff), never from the calculator's tables, and compared to the cent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PvUebernahmeTables.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/core/calc/tests/Years2019Oracle.h"

using exact::Q;
using years2019::Bp;
using years2019::LawOf;
using years2019::LawYear;
using years2019::Tariff;

namespace {

// The symbols of a salaried and a waged employee past 60: no unemployment insurance.
constexpr int kSalariedPast60 = 3;
constexpr int kWagedPast60 = 43;
constexpr int kNiederoesterreich = 6;

// The PV share the state takes over, in basis points, and the years it does (law file 2.5a).
constexpr int kPvDnBp = 1025;
bool ReliefYear(int year) { return year == 2024 || year == 2025; }

// Employer past the pension age: the law file's employer total less the shares that end there,
// unemployment (and with it the insolvency surcharge) and accident insurance (none past 60).
int EmployerBp(const LawYear& law, int year) {
    const int uvBp = year <= 2022 ? 120 : 110;
    const int iesgBp = year == 2019 ? 35 : year <= 2021 ? 20 : 10;
    return law.dgBp - law.avBp - uvBp - iesgBp;
}

struct Expected {
    long long sv, taxBase, tax, net, employerSv;
};

Expected MonthOf(const LawYear& law, long long gross, bool pensioner) {
    Expected x{};
    const long long base = std::min(gross, law.hbgl * 100);
    // Past the pension age: the employee's share without unemployment.
    x.sv = exact::Cents(exact::Euro(base) * Bp(law.dnBp - law.avBp));
    if (pensioner && ReliefYear(law.year)) {
        const long long limit = std::min(base, 2 * law.gfgCents);
        x.sv -= exact::Cents(exact::Euro(limit) * Bp(kPvDnBp));
    }
    x.taxBase = gross - x.sv;
    const Q e = exact::Euro(12 * x.taxBase) - Q(132) - Q(law.sonderausgaben ? 60 : 0);
    Q annual = Tariff(law, e) - Q(law.vab);
    if (annual < Q(0)) annual = 0;
    x.tax = exact::Cents(annual / Q(12));
    x.net = gross - x.sv - x.tax;
    x.employerSv = exact::Cents(exact::Euro(base) * Bp(EmployerBp(law, law.year)));
    return x;
}

const calc_test::FakeEnvironment& Niederoesterreich() {
    static const calc_test::FakeEnvironment env([] {
        CalcSettings settings;
        settings.Bundesland = kNiederoesterreich;
        return settings;
    }());
    return env;
}

CTarvCalc MonthFor(int year, int month, int code, long long payCents, bool pensioner) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month, code, &Niederoesterreich());
    calc.eCardAnzahl = 0;
    calc.Bezug = static_cast<double>(payCents) / 100;
    calc.AlterspensionPV = pensioner ? 1 : 0;
    return calc;
}

struct Case {
    int year, month, code;
    long long pay;  // cents
    bool pensioner;
};

std::string NameOf(const Case& c) {
    return std::to_string(c.year) + "-" + std::to_string(c.month) + (c.code == kWagedPast60 ? " waged " : " salaried ") +
           std::to_string(c.pay) + (c.pensioner ? " with the field" : " without");
}

// Below, at and above twice the marginal limit in both years, with and without the field; the
// years before and after: no relief.
TEST(PvUebernahme, MonthsOfTheWorkingPensionerToTheCent) {
    const Case cases[] = {
        {2024, 5, kSalariedPast60, 100000, true},  {2024, 5, kSalariedPast60, 103688, true},
        {2024, 5, kSalariedPast60, 250000, true},  {2025, 3, kWagedPast60, 110000, true},
        {2025, 3, kWagedPast60, 110220, true},     {2025, 3, kWagedPast60, 300000, true},
        {2024, 5, kSalariedPast60, 100000, false}, {2024, 5, kSalariedPast60, 103688, false},
        {2024, 5, kSalariedPast60, 250000, false}, {2025, 3, kWagedPast60, 110000, false},
        {2025, 3, kWagedPast60, 110220, false},    {2025, 3, kWagedPast60, 300000, false},
        {2023, 5, kSalariedPast60, 250000, true},  {2026, 3, kWagedPast60, 110000, true},
        {2024, 12, kWagedPast60, 700000, true},    {2025, 1, kSalariedPast60, 110221, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c));
        CTarvCalc calc = MonthFor(c.year, c.month, c.code, c.pay, c.pensioner);
        calc.CalcMonat();
        const Expected x = MonthOf(LawOf(c.year), c.pay, c.pensioner);
        EXPECT_EQ(exact::CentsOf(calc.SVLfd), x.sv) << "employee SV";
        EXPECT_EQ(exact::CentsOf(calc.LStBemessung), x.taxBase) << "wage-tax base";
        EXPECT_EQ(exact::CentsOf(calc.LSt), x.tax) << "wage tax";
        EXPECT_EQ(exact::CentsOf(calc.Nettobezug), x.net) << "net";
        EXPECT_EQ(exact::CentsOf(RoundValue(calc.DGSV, 2)), x.employerSv) << "employer SV";
    }
}

// The figures the clerk checks by hand: May 2024, salaried, 2,500.00: 2,500 x 15.12 % less
// 1,036.88 x 10.25 %; March 2025, waged, 1,100.00.
TEST(PvUebernahme, TheHandWorkedMonths) {
    CTarvCalc may = MonthFor(2024, 5, kSalariedPast60, 250000, true);
    may.CalcMonat();
    EXPECT_EQ(exact::CentsOf(may.SVLfd), 27172);
    EXPECT_EQ(exact::CentsOf(may.PVUebernahme), 10628);
    EXPECT_EQ(exact::CentsOf(may.Nettobezug), 198876);
    CTarvCalc march = MonthFor(2025, 3, kWagedPast60, 110000, true);
    march.CalcMonat();
    EXPECT_EQ(exact::CentsOf(march.SVLfd), 5357);
}

// A November with the Christmas pay: the special payment's SV is the same with the field as
// without; only the current pay's share is taken over.
TEST(PvUebernahme, TheSpecialPaymentKeepsItsSv) {
    for (const int year : {2024, 2025}) {
        SCOPED_TRACE(year);
        const LawYear& law = LawOf(year);
        CTarvCalc with = MonthFor(year, 11, kSalariedPast60, 250000, true);
        CTarvCalc without = MonthFor(year, 11, kSalariedPast60, 250000, false);
        for (CTarvCalc* c : {&with, &without}) {
            c->SZVarTab001 = 2500;
            c->CalcMonat();
        }
        EXPECT_EQ(exact::CentsOf(with.SVSZ), exact::CentsOf(without.SVSZ));
        EXPECT_EQ(exact::CentsOf(with.SVSZ), exact::Cents(exact::Euro(250000) * Bp(law.dnSzBp - law.avBp)));
        EXPECT_EQ(exact::CentsOf(with.SVLfd), MonthOf(law, 250000, true).sv);
        EXPECT_EQ(exact::CentsOf(RoundValue(with.DGSVSZ, 2)), exact::CentsOf(RoundValue(without.DGSVSZ, 2)));
    }
}

// Every row starts after the one before, names its source and keeps the law file's mark; the
// years of the relief give 10.25 % up to twice the marginal limit, the others nothing.
TEST(PvUebernahme, EveryRowHasItsSourceAndMark) {
    int previous = 0;
    for (const calc_legal::PvUebernahmeRow& row : calc_legal::kPvUebernahmeRows) {
        EXPECT_GT(row.from, previous);
        previous = row.from;
        EXPECT_FALSE(row.source.empty()) << row.from;
        EXPECT_EQ(row.mark, "M/P") << row.from;
    }
    for (int year = 2019; year <= 2026; ++year) {
        const calc_legal::PvUebernahmeRow& row = calc_legal::PvUebernahmeRowAt(year * 100 + 6);
        EXPECT_EQ(exact::CentsOf(row.prozent), ReliefYear(year) ? kPvDnBp : 0) << year;
        EXPECT_EQ(row.grenzeFaktor, ReliefYear(year) ? 2 : 0) << year;
    }
}

}  // namespace

// The relief runs from the first of the month after the day the statutory pension age is
// reached; a day that is a month's first starts it in that month (the age is completed at the end
// of the day before). A date that cannot be read claims nothing.
TEST(PvUebernahme, ReliefFromTheFirstOfTheMonthAfterThePensionAge) {
    struct Case {
        const char* from;
        const char* to;
        int year, month;
        bool claimed;
    };
    const Case cases[] = {
        {"15.05.2024", "", 2024, 5, false}, {"15.05.2024", "", 2024, 6, true},
        {"31.05.2024", "", 2024, 5, false}, {"31.05.2024", "", 2024, 6, true},
        {"01.05.2024", "", 2024, 4, false}, {"01.05.2024", "", 2024, 5, true},
        {"15.12.2024", "", 2024, 12, false}, {"15.12.2024", "", 2025, 1, true},
        {"15.05.2024", "30.06.2025", 2025, 6, true}, {"15.05.2024", "30.06.2025", 2025, 7, false},
        {"15.5.2024", "", 2025, 1, false},  {"xx.05.2024", "", 2025, 1, false},
        {"15.13.2024", "", 2025, 1, false}, {"15.05.2024", "30.6.2025", 2025, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to + " in " + std::to_string(c.month) + "/" + std::to_string(c.year));
        EXPECT_EQ(calc_legal::PensionerPvReliefClaimed(1, c.from, c.to, c.year, c.month), c.claimed);
    }
}

// The text beside the date names the first month the share is not withheld, and only where the
// law grants the relief: a pension age reached before the relief existed starts it with the
// relief's first month, one whose month after lies past the relief's end starts nothing.
TEST(PvUebernahme, TheReliefStartShownIsAMonthOfTheRelief) {
    const std::string byDate = " (ab dem Monatsersten nach Erreichung des Regelpensionsalters)";
    const std::string byLaw = " (ab Beginn der Übernahme des PV-Anteils)";
    const std::string none = "Kein Entfall (Übernahme des PV-Anteils nur 01.2024 bis 12.2025)";
    struct Case {
        const char* reached;
        std::string shown;
    };
    const Case cases[] = {
        {"15.05.2020", "Entfall ab 01.01.2024" + byLaw},
        {"01.12.2023", "Entfall ab 01.01.2024" + byLaw},
        {"31.12.2023", "Entfall ab 01.01.2024" + byDate},
        {"01.01.2024", "Entfall ab 01.01.2024" + byDate},
        {"15.05.2024", "Entfall ab 01.06.2024" + byDate},
        {"01.05.2024", "Entfall ab 01.05.2024" + byDate},
        {"30.11.2025", "Entfall ab 01.12.2025" + byDate},
        {"01.12.2025", "Entfall ab 01.12.2025" + byDate},
        {"02.12.2025", none},
        {"31.12.2025", none},
        {"15.03.2026", none},
        {"31.02.x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calc_legal::PensionerPvReliefText(c.reached), c.shown) << c.reached;
    }
}
