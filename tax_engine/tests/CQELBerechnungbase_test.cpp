#include "tax_engine/CQELBerechnungbase.h"

#include <gtest/gtest.h>

#include "tax_engine/CQELBerechnung.h"

namespace {

// Reaches the protected helper of the 2016 formula.
class Probe : public CQELBerechnung {
public:
    using CQELBerechnungbase::GetVerkehrsabsetzbetragZuschlag;
};

struct Person {
    bool avab = false;
    int kinder = 0;
    bool pension = false;
    int km = 0;
    int stufen = 0;
    double freibetrag = 0.0;  // the allowance for the case's wage-tax days
};

struct Result {
    double steuer;
    double jahresbemessung;
};

// One wage-tax (or income-tax) request on a fresh case, as the callers make it.
Result request(unsigned jahr, unsigned monat, int tage, double bemessung, const Person& p, bool einkommensteuer) {
    CQELBerechnung berechnung;
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, jahr, monat);
    CQELLohn lohn;
    lohn.Initialize();
    lohn.LohnGehalt.Abrechnungsjahr = static_cast<int>(jahr);
    lohn.LohnGehalt.Abrechnungsmonat = static_cast<int>(monat);
    lohn.LohnGehalt.LStTage = tage;
    lohn.LStBemessung = bemessung;
    lohn.LStFreibetrag = p.freibetrag;
    lohn.Einkommensteuer = einkommensteuer;
    lohn.LohnParameter.AVAB = p.avab ? 1 : 0;
    lohn.LohnParameter.Pensionsbezug = p.pension ? 1 : 0;
    lohn.AnzahlKinder = p.kinder;
    lohn.PendlereuroKm = p.km;
    lohn.PendlereuroStufen = p.stufen;
    EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcLSt, lohn));
    return {lohn.LSt, berechnung.Jahresbemessung};
}

double wageTax(unsigned jahr, unsigned monat, int tage, double bemessung, const Person& p = {}) {
    return request(jahr, monat, tage, bemessung, p, false).steuer;
}

double incomeTax(unsigned jahr, double einkommen, const Person& p = {}) {
    return request(jahr, 1, 30, einkommen, p, true).steuer;
}

}  // namespace

// Expected values worked by hand from the tariffs; a month is 30 days, 360 days make a year.
TEST(CQELBerechnungbase, WageTaxByPeriod) {
    struct Case {
        const char* name;
        unsigned jahr;
        unsigned monat;
        int tage;
        double bemessung;
        Person person;
        double lst;
    };
    const Case cases[] = {
        {"code 0 (1995): 1995 tariff and initial row", 1995, 1, 30, 50000, {}, 16228.7},
        {"1996: initial row", 1996, 6, 30, 50000, {}, 16228.7},
        {"1997: general credit taken back above 200000", 1997, 3, 30, 30000, {}, 7450.5},
        {"1998: small tax phased in", 1998, 5, 30, 12000, {}, 897.3},
        {"1999: sole earner", 1999, 5, 30, 20000, {.avab = true}, 3060.8},
        {"1999: a pension keeps both credits", 1999, 5, 30, 20000, {.pension = true}, 3529.9},
        {"2000: bands of a sole earner", 2000, 3, 30, 13000, {.avab = true}, 338.9},
        {"2000: bands without sole earner", 2000, 3, 30, 11000, {}, 235.4},
        {"2000: pension, 2002 rule on schilling gives no credit", 2000, 3, 30, 15000, {.pension = true}, 1953.7},
        {"2001: pensioner credit reduced from 230000, whole schillings", 2001, 3, 30, 21407, {.pension = true}, 3846.7},
        {"2001: phase-out of the general credit", 2001, 3, 30, 30000, {}, 7119.5},
        {"2002: sole earner", 2002, 3, 30, 1000, {.avab = true}, 50.55},
        {"2002: pensioner credit reduced from 16715", 2002, 11, 30, 1500, {.pension = true}, 256.18},
        {"2004: sole earner with three children", 2004, 3, 30, 2500, {.avab = true, .kinder = 3}, 588.27},
        {"2005: annual 24000", 2005, 1, 30, 2000, {}, 412.34},
        {"2005: pensioner", 2005, 1, 30, 1500, {.pension = true}, 224.22},
        {"2010: sole earner without children", 2010, 1, 30, 2000, {.avab = true}, 330.49},
        {"2011: sole earner without children gets nothing", 2011, 1, 30, 2000, {.avab = true}, 360.83},
        {"2011: pension above the raised credit's limit 13100", 2011, 1, 30, 1200,
         {.avab = true, .pension = true}, 68.26},
        {"2012: raised pensioner credit below 19930", 2012, 1, 30, 1201, {.avab = true, .pension = true}, 38.29},
        {"2013: raised credit phased out", 2013, 1, 30, 1800, {.avab = true, .pension = true}, 277.14},
        {"2015: pension income counts the allowance", 2015, 1, 30, 1800,
         {.avab = true, .pension = true, .freibetrag = 50}, 285.43},
        {"2012: no commuter euro yet", 2012, 1, 30, 2000, {.km = 20}, 360.83},
        {"2013: commuter euro, two thirds", 2013, 1, 30, 2000, {.km = 20, .stufen = 1}, 358.60},
        {"2014: commuter euro, one third", 2014, 1, 30, 2000, {.km = 20, .stufen = 2}, 359.72},
        {"2016: commuter with supplement", 2016, 1, 30, 1090, {.km = 10}, 0.95},
        // Tariff 3291.75 on 22405; credit 764 - 2535 x 764 / 5070 = 382, no sole-earner amount.
        {"2016: pensioner, raised credit 382", 2016, 1, 360, 22465, {.avab = true, .pension = true}, 2909.75},
        // With a child: sole-earner amount 494 and the normal credit 400 - 0.05 x 5465 = 126.75.
        {"2016: pensioner with a child, credit 126.75", 2016, 1, 360, 22465,
         {.avab = true, .kinder = 1, .pension = true}, 2671.00},
        {"2018: 15 days", 2018, 1, 15, 1000, {}, 140.95},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(wageTax(c.jahr, c.monat, c.tage, c.bemessung, c.person), c.lst, 1e-6) << c.name;
    }
}

TEST(CQELBerechnungbase, IncomeTaxByPeriod) {
    struct Case {
        const char* name;
        unsigned jahr;
        double einkommen;
        Person person;
        double est;
    };
    const Case cases[] = {
        {"1996", 1996, 150000, {}, 27000},
        {"1999: sole earner", 1999, 150000, {.avab = true}, 13160},
        {"2000", 2000, 150000, {}, 14100},
        {"2000: sole earner", 2000, 150000, {.avab = true}, 9100},
        {"2001: phase-out", 2001, 350000, {}, 86817},
        {"2003", 2003, 12000, {}, 1374.49},
        {"2003: sole earner", 2003, 12000, {.avab = true}, 1010.49},
        {"2004", 2004, 40000, {}, 12728.6},
        {"2005: sole earner", 2005, 24000, {.avab = true}, 5002.67},
        {"2011: sole earner without children", 2011, 24000, {.avab = true}, 4745},
        {"2017: sole earner, one child", 2017, 24000, {.avab = true, .kinder = 1}, 3356},
        {"2017: pensioner, no credits", 2017, 24000, {.pension = true}, 3850},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(incomeTax(c.jahr, c.einkommen, c.person), c.est, 1e-6) << c.name;
    }
}

TEST(CQELBerechnungbase, SoleEarnerAmount) {
    // 2004, three children: 364 + 130 + 175 + 220.
    EXPECT_NEAR(incomeTax(2004, 40000) - incomeTax(2004, 40000, {.avab = true, .kinder = 3}), 889.0, 1e-6);
    EXPECT_NEAR(incomeTax(2010, 24000) - incomeTax(2010, 24000, {.avab = true}), 364.0, 1e-6);
    EXPECT_NEAR(incomeTax(2011, 24000) - incomeTax(2011, 24000, {.avab = true}), 0.0, 1e-6);
    EXPECT_NEAR(incomeTax(2017, 24000) - incomeTax(2017, 24000, {.avab = true, .kinder = 4}), 1109.0, 1e-6);
}

// Schilling periods tax an annual base brought to whole hundreds; the result has one decimal.
TEST(CQELBerechnungbase, SchillingBaseInWholeHundreds) {
    // 30 days: annual = 12 x base, less 819 + 1800.
    const Result up = request(2000, 1, 30, 10505.75, {}, false);  // 123450
    EXPECT_EQ(up.jahresbemessung, 123500.0);
    EXPECT_NEAR(up.steuer, 22.5, 1e-9);
    const Result down = request(2000, 1, 30, 126068.99 / 12.0, {}, false);  // 123449.99
    EXPECT_EQ(down.jahresbemessung, 123400.0);
    EXPECT_NEAR(down.steuer, 18.8, 1e-9);
}

TEST(CQELBerechnungbase, CommuterSupplement2016) {
    struct Case { double einkommen; double zuschlag; };
    const Case cases[] = {{11000, 290}, {12200, 290}, {12600, 145}, {12800, 72.5}, {13000, 0}, {13000.01, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Probe::GetVerkehrsabsetzbetragZuschlag(c.einkommen), c.zuschlag, 1e-9) << c.einkommen;
    }
}

// No wage-tax days: no tax, where the annual base would divide by zero.
TEST(CQELBerechnungbase, ZeroWageTaxDaysGiveNoTax) {
    struct Case { const char* name; unsigned jahr; Person person; };
    const Case cases[] = {
        {"1996", 1996, {}},
        {"2001 pension", 2001, {.pension = true}},
        {"2004", 2004, {}},
        {"2016 pension with allowance", 2016, {.avab = true, .pension = true, .freibetrag = 100}},
    };
    for (const Case& c : cases) {
        const Result r = request(c.jahr, 1, 0, 2000, c.person, false);
        EXPECT_EQ(r.steuer, 0.0) << c.name;
        EXPECT_EQ(r.jahresbemessung, 0.0) << c.name;
    }
}

TEST(CQELBerechnungbase, EmployerLevyFormula) {
    const CQELBerechnung berechnung;
    EXPECT_DOUBLE_EQ(berechnung.CalcDB(4.5, 1000), 45.0);
    EXPECT_EQ(berechnung.CalcDB(4.5, -1000), 0.0);
    EXPECT_DOUBLE_EQ(berechnung.CalcDZ(0.4, 2345.67), 9.38);
    EXPECT_DOUBLE_EQ(berechnung.CalcKommunalsteuer(3.0, 1234.56), 37.04);
    EXPECT_EQ(berechnung.CalcKommunalsteuer(-3.0, 100), 0.0);
}
