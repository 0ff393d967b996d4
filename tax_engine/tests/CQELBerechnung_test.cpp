#include "tax_engine/CQELBerechnung.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>

#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

using Rate = CQELParamSVSaetze::QELSVSaetze;

Rate makeRate(const char* gruppe, double prozent, double dgProzent, double hTag, double mTag) {
    Rate rate;
    rate.Gruppe = gruppe;
    rate.Text = gruppe;
    rate.Prozent = prozent;
    rate.DGProzent = dgProzent;
    rate.HBemessungTag = hTag;
    rate.MBemessungTag = mTag;
    return rate;
}

// A case whose SI-rate and tax-office lists a test fills without files; the lists count as
// loaded for the case's keys (both 0).
class RatedCase : public CQELLohn {
public:
    RatedCase(std::list<Rate> main, std::list<Rate> side, const char* offices = "2018\t9\tWien\t3.9\t0.40\t9\n") {
        m_svSaetze = std::move(main);
        m_svNebensaetze = std::move(side);
        m_finanzaemter = ParseFinanzaemter(offices, "QELFiamt.dat", 2018);
        LohnParameter.SVGruppe = "A1";
        LohnParameter.Bundesland = 9;
    }
};

RatedCase makeMonth(double hTag, double mTag, double brutto) {
    RatedCase lohn({makeRate("A1", 18.0, 21.0, hTag, mTag)}, {makeRate("KU", 0.5, 0.0, 0, 0)});
    lohn.LohnParameter.NBpflichtig = 0;
    lohn.LohnBerechnung.BttoLohnGehalt = brutto;
    return lohn;
}

CQELBerechnung periodOf(unsigned jahr, unsigned monat) {
    CQELBerechnung berechnung;
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, jahr, monat);
    return berechnung;
}

}  // namespace

// A month of 2018 from the SI-rate fixture files and the shipped tax-office file.
TEST(CQELBerechnung, FullRunFromTheParameterFiles) {
    TestFolder folder;
    CQELLohn lohn;
    lohn.SetPathSVSaetze(folder.copyFixture("sv_rates_main.dat"));
    lohn.SetPathSVNebensaetze(folder.copyFixture("sv_rates_side.dat"));
    lohn.SetPathFinanzaemter(folder.copyShipped("QELFiamt.dat"));
    ASSERT_TRUE(lohn.RetrieveFinanzaemter(2018));
    lohn.Initialize();
    lohn.LohnGehalt.SetAbrechnungsjahr(2018);
    lohn.LohnGehalt.SetAbrechnungsmonat(3);
    CQELLohnData::QELLohnParameter& p = lohn.LohnParameter;
    p.SVSatzSchluessel = 2018;
    p.SVSatzSchluessel2 = 1;
    p.SVGruppe = "A1";
    p.Bundesland = 9;
    p.NBpflichtig = 0;  // the fixture has no NB group
    p.LStFreibetragMonat = 30.0;
    lohn.LohnBerechnung.BttoLohnGehalt = 2800.0;
    lohn.LohnBerechnung.BttoLSt68SVpflichtig = 50.0;
    lohn.LohnBerechnung.BttoSachbezuggesamt = 150.0;
    lohn.LohnBerechnung.BttoLStPflichtigSVFreiGesamt = 100.0;  // taxed, free of SI

    CQELBerechnung berechnung = periodOf(2018, 3);
    ASSERT_TRUE(berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn));

    const CQELLohnDGAbgaben& dg = lohn.DGAbgaben;
    EXPECT_EQ(lohn.SVBemessung, 3000.0);  // below the maximum of 30 x 171
    EXPECT_DOUBLE_EQ(lohn.SVProzentgesamt, 18.12 + 0.5 + 0.5);
    EXPECT_DOUBLE_EQ(lohn.SVBetrag, 573.60);
    EXPECT_DOUBLE_EQ(lohn.KUBetrag, 15.00);
    EXPECT_DOUBLE_EQ(lohn.WFBetrag, 15.00);
    EXPECT_DOUBLE_EQ(dg.DGSVProzentgesamt, 21.38 + 0.5);
    EXPECT_DOUBLE_EQ(dg.DGSVBetrag, 656.40);
    EXPECT_DOUBLE_EQ(dg.WFBetrag, 15.00);
    EXPECT_DOUBLE_EQ(dg.MVKasseProzent, 1.53);
    EXPECT_DOUBLE_EQ(dg.MVKasseBetrag, 45.90);
    EXPECT_DOUBLE_EQ(lohn.LStFreibetrag, 30.00);
    // 3100 taxed gross, less the allowance and the employee's SI.
    EXPECT_DOUBLE_EQ(lohn.LStBemessung, 2496.40);
    EXPECT_NEAR(lohn.LSt, 455.64, 1e-6);
    EXPECT_DOUBLE_EQ(dg.DBBetrag, 120.90);  // 3.9 % of 3100
    EXPECT_DOUBLE_EQ(dg.DZBetrag, 12.40);   // 0.40 % of 3100
    EXPECT_DOUBLE_EQ(dg.KommunalsteuerProzent, 3.0);
    EXPECT_DOUBLE_EQ(dg.KommunalsteuerBetrag, 90.00);
}

TEST(CQELBerechnung, FullRunLeavesTheRateFilesErrorToTheCaller) {
    TestFolder folder;
    CQELLohn lohn;
    lohn.SetPathSVSaetze(folder.file("missing.dat"));
    CQELBerechnung berechnung = periodOf(2018, 1);
    EXPECT_EQ(errorText([&] { berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn); }).rfind("FileCrypt ERROR: ", 0),
              0u);
}

// The SI base of 30 SI days within the daily maximum and minimum; the minimum wins.
TEST(CQELBerechnung, SocialInsuranceBaseLimits) {
    struct Case { const char* name; double hTag; double mTag; double brutto; double basis; };
    const Case cases[] = {
        {"capped at the maximum", 100, 20, 5000, 3000},
        {"raised to the minimum", 100, 20, 400, 600},
        {"between the two", 100, 20, 2000, 2000},
        {"the minimum wins over the maximum", 10, 20, 2000, 600},
    };
    for (const Case& c : cases) {
        RatedCase lohn = makeMonth(c.hTag, c.mTag, c.brutto);
        CQELBerechnung berechnung = periodOf(2018, 1);
        berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn);
        EXPECT_EQ(lohn.SVBemessung, c.basis) << c.name;
        EXPECT_EQ(lohn.DGAbgaben.DGSVBemessung, c.basis) << c.name;
        // The side groups' base is the gross pay while the NB group is off.
        EXPECT_EQ(lohn.LKBemessung, c.brutto) << c.name;
        EXPECT_EQ(lohn.DGAbgaben.MVKasseBemessung, c.brutto) << c.name;
    }
}

// The side groups share one base, bounded only by the NB group's limits.
TEST(CQELBerechnung, SideGroupsBaseAndFlags) {
    RatedCase lohn({makeRate("A1", 18.0, 21.0, 171, 0)},
                   {makeRate("KU", 0.5, 0.0, 0, 0), makeRate("WF", 0.5, 0.5, 0, 0), makeRate("NB", 0, 3.8, 50, 0)});
    lohn.LohnBerechnung.BttoLohnGehalt = 2000.0;
    lohn.LohnParameter.KUpflichtig = 0;
    CQELBerechnung berechnung = periodOf(2018, 1);
    berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn);
    EXPECT_EQ(lohn.LKBemessung, 1500.0);  // 30 x 50
    EXPECT_EQ(lohn.DGAbgaben.LKBemessung, 1500.0);
    EXPECT_DOUBLE_EQ(lohn.SVProzentgesamt, 18.5);  // KU off: not part of the total
    EXPECT_DOUBLE_EQ(lohn.KUBetrag, 7.50);         // but still computed
    EXPECT_DOUBLE_EQ(lohn.WFBetrag, 7.50);
    EXPECT_DOUBLE_EQ(lohn.DGAbgaben.DGSVProzentgesamt, 21.0 + 0.5 + 3.8);
    EXPECT_DOUBLE_EQ(lohn.DGAbgaben.NBBetrag, 57.00);
    EXPECT_DOUBLE_EQ(lohn.SVBetrag, 370.00);  // 18.5 % of 2000
}

// A dirt allowance is free of wage tax up to the amount of EStG § 68 (1) and free of SI only as far
// as it is free of wage tax (ASVG § 49 (3) Z 2): the part above it is taxed and SI pay.
TEST(CQELBerechnung, DirtAllowanceAboveItsTaxFreeAmountIsTaxedAndSiPay) {
    struct Case { const char* name; unsigned jahr; double lohn, zulage, basis; };
    const Case cases[] = {
        {"2015, 420 of which 360 tax-free", 2015, 2200, 420, 2260},
        {"2015, 300 all tax-free", 2015, 2200, 300, 2200},
        {"2018, exactly 360", 2018, 2200, 360, 2200},
        {"2023, 420 of which 360 tax-free", 2023, 2200, 420, 2260},
        {"2024, 420 of which 400 tax-free", 2024, 2200, 420, 2220},
        {"2026, exactly 400", 2026, 2200, 400, 2200},
        {"2001, 6,000 schillings of which 4,940", 2001, 30000, 6000, 31060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RatedCase lohn = makeMonth(10000, 0, c.lohn);
        lohn.LohnBerechnung.BttoSchmutzzulage = c.zulage;
        CQELBerechnung berechnung = periodOf(c.jahr, 6);
        berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn);
        EXPECT_DOUBLE_EQ(lohn.SVBemessung, c.basis);
        EXPECT_DOUBLE_EQ(lohn.DGAbgaben.DGSVBemessung, c.basis);
        EXPECT_DOUBLE_EQ(lohn.LStBemessung, c.basis - lohn.SVBetrag);
    }
}

TEST(CQELBerechnung, WithoutSocialInsurance) {
    RatedCase lohn = makeMonth(171, 14.67, 2000);
    lohn.LohnParameter.Sozialversicherung = 0;
    lohn.LohnParameter.LStFreibetragMonat = 100.0;
    lohn.LohnBerechnung.BttoLStPflichtigSVFreiGesamt = 300.0;
    CQELBerechnung berechnung = periodOf(2018, 1);
    berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn);
    EXPECT_EQ(lohn.SVBemessung, 0.0);
    EXPECT_EQ(lohn.SVBetrag, 0.0);
    EXPECT_EQ(lohn.KUBetrag, 0.0);
    EXPECT_EQ(lohn.DGAbgaben.DGSVBetrag, 0.0);
    EXPECT_EQ(lohn.DGAbgaben.MVKasseBemessung, 0.0);
    EXPECT_EQ(lohn.DGAbgaben.MVKasseBetrag, 0.0);
    EXPECT_DOUBLE_EQ(lohn.LStBemessung, 2300.0 - 100.0);
    EXPECT_DOUBLE_EQ(lohn.DGAbgaben.KommunalsteuerBemessung, 2000.0);  // SI gross, without the SI-free part
    EXPECT_DOUBLE_EQ(lohn.DGAbgaben.DBBemessung, 2300.0);
}

// The staff-provision fund rate of the period: none before 2003, 1.53 % from then on.
TEST(CQELBerechnung, ProvisionFundByPeriod) {
    struct Case { unsigned jahr; double betrag; };
    const Case cases[] = {{2002, 0.0}, {2003, 30.60}, {2005, 30.60}, {2018, 30.60}};
    for (const Case& c : cases) {
        RatedCase lohn = makeMonth(171, 14.67, 2000);
        CQELBerechnung berechnung = periodOf(c.jahr, 6);
        berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn);
        EXPECT_DOUBLE_EQ(lohn.DGAbgaben.MVKasseBetrag, c.betrag) << c.jahr;
    }
}

TEST(CQELBerechnung, EmployerLeviesOnTheCallersBases) {
    struct Case { const char* name; int bundesland; bool db; double dbBasis; double dzBasis; double dbBetrag; double dzBetrag; };
    const Case cases[] = {
        {"DB 4.5 % of 2000", 3, true, 2000, 1000, 90.0, 4.2},
        {"negative base", 3, true, -2000, -1000, 0.0, 0.0},
        {"DB off", 3, false, 2000, 1000, 0.0, 4.2},
        {"a state without an office has no rates", 5, true, 2000, 1000, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        RatedCase lohn({}, {}, "2018\t9\tWien\t3.9\t0.40\t9\n2018\t22\tSt. Poelten\t4.5\t0.42\t3\n");
        CQELBerechnung berechnung = periodOf(2010, 1);
        // A previous successful lookup must not lend its rates to the next state.
        lohn.LohnParameter.Bundesland = 9;
        berechnung.Request(CQELBerechnung::enCalcDGAbgaben, lohn);
        lohn.LohnParameter.Bundesland = c.bundesland;
        lohn.LohnParameter.DB = c.db ? 1 : 0;
        lohn.DGAbgaben.DBBemessung = c.dbBasis;
        lohn.DGAbgaben.DZBemessung = c.dzBasis;
        lohn.DGAbgaben.DBBetrag = lohn.DGAbgaben.DZBetrag = 99.0;
        EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcDGAbgaben, lohn)) << c.name;
        EXPECT_DOUBLE_EQ(lohn.DGAbgaben.DBBetrag, c.dbBetrag) << c.name;
        EXPECT_DOUBLE_EQ(lohn.DGAbgaben.DZBetrag, c.dzBetrag) << c.name;
        EXPECT_EQ(lohn.LSt, 0.0) << c.name;  // no other step runs
    }
}

TEST(CQELBerechnung, MunicipalTaxAtThreePerCentInEveryPeriod) {
    for (unsigned jahr : {1996u, 2002u, 2010u, 2019u}) {
        RatedCase lohn({}, {});
        lohn.DGAbgaben.KommunalsteuerBemessung = 1234.56;
        CQELBerechnung berechnung = periodOf(jahr, 1);
        EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcKommunalsteuer, lohn)) << jahr;
        EXPECT_EQ(lohn.DGAbgaben.KommunalsteuerProzent, 3.0) << jahr;
        EXPECT_DOUBLE_EQ(lohn.DGAbgaben.KommunalsteuerBetrag, 37.04) << jahr;

        lohn.LohnParameter.Kommunalsteuer = 0;
        lohn.DGAbgaben.KommunalsteuerProzent = 7.0;
        berechnung.Request(CQELBerechnung::enCalcKommunalsteuer, lohn);
        EXPECT_EQ(lohn.DGAbgaben.KommunalsteuerBetrag, 0.0) << jahr;
        EXPECT_EQ(lohn.DGAbgaben.KommunalsteuerProzent, 7.0) << jahr;
    }
}

TEST(CQELBerechnung, UnknownKindChangesNoResult) {
    RatedCase lohn = makeMonth(171, 14.67, 2000);
    CQELBerechnung berechnung = periodOf(2018, 1);
    ASSERT_TRUE(berechnung.Request(CQELBerechnung::enCalcLohnGehalt, lohn));
    const CQELLohn before(lohn);
    lohn.DGAbgaben.DBBemessung = 5000.0;
    lohn.DGAbgaben.KommunalsteuerBemessung = 5000.0;
    EXPECT_FALSE(berechnung.Request(static_cast<CQELBerechnung::enCalc>(4), lohn));
    EXPECT_FALSE(berechnung.Request(static_cast<CQELBerechnung::enCalc>(-1), lohn));
    EXPECT_EQ(lohn.LSt, before.LSt);
    EXPECT_EQ(lohn.LStBemessung, before.LStBemessung);
    EXPECT_EQ(lohn.SVBetrag, before.SVBetrag);
    EXPECT_EQ(lohn.DGAbgaben.DGSVBetrag, before.DGAbgaben.DGSVBetrag);
    EXPECT_EQ(lohn.DGAbgaben.MVKasseBetrag, before.DGAbgaben.MVKasseBetrag);
    EXPECT_EQ(lohn.DGAbgaben.DBBetrag, before.DGAbgaben.DBBetrag);
    EXPECT_EQ(lohn.DGAbgaben.KommunalsteuerBetrag, before.DGAbgaben.KommunalsteuerBetrag);
}

// One calculation object serves several months: each Request re-reads the case, only the
// period persists.
TEST(CQELBerechnung, ReusedAcrossMonths) {
    CQELBerechnung berechnung;
    CQELLohn lohn;
    lohn.LStBemessung = 2000.0;
    lohn.LohnGehalt.LStTage = 30;
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2005, 1);
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    EXPECT_NEAR(lohn.LSt, 412.34, 1e-6);
    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2016, 1);
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    EXPECT_NEAR(lohn.LSt, 281.90, 1e-6);
    lohn.LohnGehalt.LStTage = 15;
    lohn.LStBemessung = 1000.0;
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    EXPECT_NEAR(lohn.LSt, 140.95, 1e-6);
}

TEST(CQELBerechnung, OneShotWageTax) {
    struct Case { const char* name; short jahr, monat, tage; double basis; short avab, kinder, km, stufen; double lst; };
    const Case cases[] = {
        {"2005, base 2000", 2005, 1, 30, 2000, 0, 0, 0, 0, 412.34},
        {"2004 sole earner, three children", 2004, 3, 30, 2500, 1, 3, 0, 0, 588.27},
        {"2013 commuter, two thirds", 2013, 1, 30, 2000, 0, 0, 20, 1, 358.60},
        {"no wage-tax days", 2016, 1, 0, 2000, 0, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(QELGetLohnsteuer(c.jahr, c.monat, c.tage, c.basis, c.avab, c.kinder, c.km, c.stufen), c.lst, 1e-6)
            << c.name;
    }
}
