#include "tax_engine/CQELObject.h"

#include <gtest/gtest.h>

#include "tax_engine/CQELBerechnung.h"

namespace {

// Reaches the copy of the case's inputs, which the calculation object keeps protected.
class Probe : public CQELBerechnung {
public:
    using CQELBerechnung::InitLohnparameter;
};

}  // namespace

TEST(CQELObject, PeriodCodes) {
    struct Case { unsigned jahr; unsigned monat; unsigned long code; };
    const Case cases[] = {
        {2000, 9, 200001}, {2000, 10, 200010}, {1998, 4, 199804}, {1998, 3, 199801}, {1998, 7, 199807},
        {2012, 6, 201206}, {2012, 5, 201201}, {2009, 8, 200901}, {2009, 9, 200909}, {1996, 12, 199601},
        {2018, 12, 201801}, {2014, 7, 201407},
        {1997, 0, 199701},   // month 0: the first part of the year
        {1997, 13, 199707},  // above 12: the last part
        // From 2019 the calculator's periods, with the changes inside 2022 and 2023.
        {2019, 1, 201901}, {2021, 12, 202101}, {2022, 4, 202201}, {2022, 5, 202205}, {2023, 6, 202301},
        {2023, 7, 202307}, {2026, 12, 202601},
        {1995, 12, 0},        {2027, 1, 0}, {0, 1, 0}, {4294967295u, 1, 0},
    };
    for (const Case& c : cases) {
        CQELObject object;
        EXPECT_EQ(object.GetSVJahrMonat(c.jahr, c.monat), c.code) << c.jahr << "-" << c.monat;
        EXPECT_EQ(object.GetSVJahrMonat(), c.code) << c.jahr << "-" << c.monat;
    }
}

// Every month of the covered years has a code that starts in its own year and not after it.
TEST(CQELObject, EveryMonthHasItsPeriod) {
    CQELObject object;
    for (unsigned jahr = 1996; jahr <= 2026; ++jahr) {
        unsigned long previous = 0;
        for (unsigned monat = 1; monat <= 12; ++monat) {
            const unsigned long code = object.GetSVJahrMonat(jahr, monat);
            EXPECT_EQ(code / 100, jahr) << jahr << "-" << monat;
            EXPECT_LE(code % 100, monat) << jahr << "-" << monat;
            EXPECT_GE(code, previous) << jahr << "-" << monat;
            previous = code;
        }
    }
}

TEST(CQELObject, SpecialPaymentsMunicipalTaxAndFundByPeriod) {
    struct Case { unsigned jahr; unsigned monat; double freibetrag; double freigrenze; double mv; };
    const Case cases[] = {
        {1996, 1, 8500, 23000, 0},    {2001, 6, 8500, 23000, 0},    {2002, 1, 620, 1680, 0},
        {2002, 10, 620, 1680, 0},     {2003, 1, 620, 1680, 1.53},   {2004, 9, 620, 1900, 1.53},
        {2005, 1, 620, 2000, 1.53},   {2008, 12, 620, 2000, 1.53},  {2009, 1, 620, 2100, 1.53},
        {2018, 12, 620, 2100, 1.53},
        {2019, 1, 620, 2100, 1.53},   {2024, 12, 620, 2100, 1.53},  {2025, 1, 620, 2570, 1.53},
        {2026, 6, 620, 2570, 1.53},
        {1995, 12, 8500, 23000, 0},  // before the table: the initial row
    };
    for (const Case& c : cases) {
        CQELBerechnung berechnung;
        berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, c.jahr, c.monat);
        EXPECT_EQ(berechnung.GetLStSZFreibetrag(), c.freibetrag) << c.jahr << "-" << c.monat;
        EXPECT_EQ(berechnung.GetLStSZFreigrenze(), c.freigrenze) << c.jahr << "-" << c.monat;
        EXPECT_EQ(berechnung.MVKasseSatz, c.mv) << c.jahr << "-" << c.monat;
        EXPECT_EQ(berechnung.KommunalsteuerSatz, 3.0) << c.jahr << "-" << c.monat;
    }
}

TEST(CQELObject, InitializeClearsTheWorkingValuesAndKeepsTheAllowance) {
    CQELObject object;
    object.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2010, 3);
    object.AVABAkt = object.PensionistenAbsetzbetragAkt = object.WerbungskostenpauschaleAkt = 1.0;
    object.SonderausgabenpauschaleAkt = object.VerkehrsabsetzbetragAkt = object.ArbeitnehmerabsetzbetragAkt = 1.0;
    object.KommunalsteuerSatzAkt = object.MVKasseSatzAkt = object.Jahresbemessung = object.LStBemessungAkt = 1.0;
    object.LStFreibetragAkt = 250.0;
    object.Einkommensteuer = object.Pensionsbezug = object.AVAB = true;
    object.LStTage = 15;

    EXPECT_TRUE(object.Initialize(eAPPCODE_EINZELBERECHNUNG, 2002, 11));
    EXPECT_EQ(object.AVABAkt + object.PensionistenAbsetzbetragAkt + object.WerbungskostenpauschaleAkt +
                  object.SonderausgabenpauschaleAkt + object.VerkehrsabsetzbetragAkt +
                  object.ArbeitnehmerabsetzbetragAkt + object.KommunalsteuerSatzAkt + object.MVKasseSatzAkt +
                  object.Jahresbemessung + object.LStBemessungAkt,
              0.0);
    EXPECT_FALSE(object.Einkommensteuer || object.Pensionsbezug || object.AVAB);
    EXPECT_EQ(object.LStFreibetragAkt, 250.0);
    EXPECT_EQ(object.Jahr, 2002);
    EXPECT_EQ(object.Monat, 11);
    EXPECT_EQ(object.Tage, 30);
    EXPECT_EQ(object.LStTage, 0);
    EXPECT_EQ(object.GetSVJahrMonat(), 200210u);

    EXPECT_TRUE(object.Initialize(eAPPCODE_LOHNVERRECHNUNG, 0, 0));
    EXPECT_EQ(object.GetSVJahrMonat(), 0u);
    EXPECT_EQ(object.AVABBetrag, 5000.0);
}

// The credits of a pension depend on the case's own year, not on the calculation's period.
TEST(CQELObject, InputsOfThePensionCase) {
    struct Case {
        const char* name;
        unsigned periodJahr;
        int abrechnungsjahr;
        bool pension;
        double verkehr, arbeitnehmer, werbungskosten, pensionisten;
    };
    const Case cases[] = {
        {"1999 pension keeps both credits", 1999, 1999, true, 4000, 1500, 0, 0},
        {"2000 pension has neither", 2000, 2000, true, 0, 0, 0, 5500},
        {"the case's year 1999 decides", 2000, 1999, true, 4000, 1500, 0, 5500},
        {"2000 employee", 2000, 2000, false, 4000, 1500, 1800, 0},
        {"2010 pension", 2010, 2010, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Probe probe;
        probe.Initialize(eAPPCODE_LOHNVERRECHNUNG, c.periodJahr, 1);
        CQELLohn lohn;
        lohn.LohnGehalt.Abrechnungsjahr = c.abrechnungsjahr;
        lohn.LohnParameter.Pensionsbezug = c.pension ? 1 : 0;
        probe.InitLohnparameter(&lohn);
        EXPECT_EQ(probe.Pensionsbezug, c.pension) << c.name;
        EXPECT_EQ(probe.VerkehrsabsetzbetragAkt, c.verkehr) << c.name;
        EXPECT_EQ(probe.ArbeitnehmerabsetzbetragAkt, c.arbeitnehmer) << c.name;
        EXPECT_EQ(probe.WerbungskostenpauschaleAkt, c.werbungskosten) << c.name;
        EXPECT_EQ(probe.PensionistenAbsetzbetragAkt, c.pensionisten) << c.name;
    }
}
