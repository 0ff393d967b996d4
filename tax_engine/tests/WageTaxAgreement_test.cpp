// The engine's wage tax against the payroll core's for the same month. The core's values are
// worked out by hand from the core's own tariff rules (its constants, credits, brackets and
// rounding), independently of the engine's formulas; the core's calculator is not linked.
#include <gtest/gtest.h>

#include <cmath>

#include "tax_engine/CQELBerechnung.h"

namespace {

struct Person {
    bool avab = false;
    int kinder = 0;
    bool pension = false;
};

double engineTax(unsigned jahr, unsigned monat, double bemessung, const Person& p = {}) {
    CQELBerechnung berechnung;
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, jahr, monat);
    CQELLohn lohn;
    lohn.Initialize();
    lohn.LohnGehalt.Abrechnungsjahr = static_cast<int>(jahr);
    lohn.LohnGehalt.Abrechnungsmonat = static_cast<int>(monat);
    lohn.LohnGehalt.LStTage = 30;
    lohn.LStBemessung = bemessung;
    lohn.LohnParameter.AVAB = p.avab ? 1 : 0;
    lohn.LohnParameter.Pensionsbezug = p.pension ? 1 : 0;
    lohn.AnzahlKinder = p.kinder;
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    return lohn.LSt;
}

}  // namespace

// A whole month (30 days) of an employee without sole-earner credit, children or commuter
// allowance: both calculators apply the same rule in every period from 1997.
TEST(WageTaxAgreement, EngineMatchesThePayrollCore) {
    struct Case { unsigned jahr; unsigned monat; double bemessung; double core; };
    const Case cases[] = {
        // Schilling: the 1996-1999 tariff with general credit 8840, take-back and phase-in.
        {1997, 3, 15000, 1785.7},   {1997, 3, 30000, 7450.5},    {1997, 3, 60000, 20516.7},
        {1998, 8, 15000, 1785.7},   {1999, 5, 30000, 7450.5},    {1999, 5, 60000, 20516.7},
        // Schilling 2000-2001: bands of the general credit 12200 and the phase-out of the year.
        {2000, 2, 15000, 1447.3},   {2000, 11, 30000, 6934.2},   {2000, 11, 60000, 19933.3},
        {2001, 6, 15000, 1509.8},   {2001, 6, 30000, 7119.5},    {2001, 6, 60000, 20037.5},
        // Euro 2002-2003 and 2004.
        {2002, 1, 1200, 144.65},    {2002, 12, 2000, 435.19},    {2003, 4, 4321.37, 1436.46},
        {2004, 2, 1200, 134.97},    {2004, 9, 2000, 434.85},     {2004, 9, 4321.37, 1436.46},
        // The step tariffs of 2005, 2009 and 2016.
        {2005, 1, 1200, 105.67},    {2007, 7, 2000, 412.34},     {2008, 10, 4500, 1512.00},
        {2009, 1, 1200, 68.83},     {2009, 12, 2000, 360.83},    {2011, 1, 4500, 1434.51},
        {2012, 6, 1200, 68.83},     {2013, 5, 2000, 360.83},     {2015, 2, 4500, 1434.51},
        {2016, 1, 1200, 33.50},     {2017, 5, 2000, 281.90},     {2018, 12, 4500, 1289.95},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engineTax(c.jahr, c.monat, c.bemessung), c.core, 1e-6)
            << c.jahr << "-" << c.monat << " base " << c.bemessung;
    }
}

// Every cent of 20,000 of a month's base in the first bracket (from 1,400.00 in 2009, from
// 1,300.00 in 2018): the
// engine's tax to the cent of the exact amount, worked out here in integers. The annual amount is
// 12 x the base less 132 and 60; 2009 taxes what lies above 11,000 with 5,110 / 14,000 and grants
// 291 + 54, 2018 with 25 % and grants 400. The engine rounds the annual tax to the cent before it
// takes the month's share.
TEST(WageTaxAgreement, EveryCentOfTheFirstBracketToTheCentOfTheExactTax) {
    struct Case { unsigned jahr; long long from; long long numerator; long long denominator; long long credits; };
    for (const Case& c : {Case{2009, 140000, 5110, 14000, 34500}, Case{2018, 130000, 25, 100, 40000}}) {
        int wrong = 0;
        for (long long base = c.from; base < c.from + 20000; ++base) {
            const long long above = 12 * base - 19200 - 1100000;  // annual cents above 11,000
            // The annual tax (above x n / d - credits) to the cent, then a twelfth of it to the
            // cent, halves up.
            const long long num = above * c.numerator - c.credits * c.denominator;
            const long long annual = num > 0 ? (2 * num + c.denominator) / (2 * c.denominator) : 0;
            const long long cents = (2 * annual + 12) / 24;
            const double tax = engineTax(c.jahr, 3, static_cast<double>(base) / 100);
            if (std::llround(tax * 100) != cents || std::abs(tax * 100 - static_cast<double>(cents)) > 1e-6) {
                if (++wrong <= 3) ADD_FAILURE() << c.jahr << " base " << base << " cents: " << tax << ", exact " << cents;
            }
        }
        EXPECT_EQ(wrong, 0) << c.jahr << ", of 20000";
    }
}

// The schilling formulas tax the annual amount in whole hundreds. For every base in quarter
// schillings from 5,000 to 50,000 whose exact annual amount (12 x the base less 1,800 and 819)
// ends in 50, the tax equals that of the base 0.04 higher, inside the same hundred.
TEST(WageTaxAgreement, SchillingAnnualAmountsEndingIn50RoundUpToTheirHundred) {
    for (const unsigned jahr : {1999U, 2001U}) {
        int wrong = 0;
        for (long long base = 500000; base < 5000000; base += 25) {
            if ((12 * base - 261900) % 10000 != 5000) continue;
            const double tax = engineTax(jahr, 3, static_cast<double>(base) / 100);
            const double inside = engineTax(jahr, 3, static_cast<double>(base + 4) / 100);
            if (tax != inside && ++wrong <= 3) ADD_FAILURE() << jahr << " base " << base << " groschen: " << tax << " vs " << inside;
        }
        EXPECT_EQ(wrong, 0) << jahr << ", of 1800";
    }
}

// Where the two calculators apply different rules, the engine keeps its own; the core's value
// for the same month stands beside it for the reader.
TEST(WageTaxAgreement, KnownDifferences) {
    struct Case {
        const char* name;
        unsigned jahr;
        unsigned monat;
        double bemessung;
        Person person;
        double core;
        double engine;
    };
    const Case cases[] = {
        // The core gives 1996 the general credit 8840 and flat special expenses of 1638; the
        // engine's initial row has neither.
        {"1996 credits", 1996, 1, 15000, {}, 1764.3, 2543.7},
        // The core adds the children's amounts to the sole-earner credit from July 2004, the
        // engine for all of 2004 (305 a year for two children).
        {"2004 children's amounts", 2004, 3, 2000, {.avab = true, .kinder = 2}, 404.52, 379.10},
        // In 2000 the core grants the pensioner credit 5500 unreduced; the engine applies the
        // 2002 euro limits to the schilling income and grants nothing above 21800.
        {"2000 pensioner credit", 2000, 3, 15000, {.pension = true}, 1495.3, 1953.7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engineTax(c.jahr, c.monat, c.bemessung, c.person), c.engine, 1e-6)
            << c.name << " (payroll core: " << c.core << ")";
    }
}
