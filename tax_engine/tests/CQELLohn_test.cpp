#include "tax_engine/CQELLohn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

using Rate = CQELParamSVSaetze::QELSVSaetze;

Rate makeRate(long key1, int key2, const char* gruppe, double prozent, double dgProzent, double hTag = 171.0,
              double mTag = 14.67) {
    Rate rate;
    rate.Schluessel1 = key1;
    rate.Schluessel2 = key2;
    rate.Gruppe = gruppe;
    rate.Text = std::string("Satz ") + gruppe;
    rate.HBemessungTag = hTag;
    rate.Prozent = prozent;
    rate.SZProzent = prozent - 1.0;
    rate.DGProzent = dgProzent;
    rate.DGSZProzent = dgProzent - 0.5;
    rate.MBemessungTag = mTag;
    return rate;
}

// A case whose rate and tax-office lists a test fills without files.
class TestCase : public CQELLohn {
public:
    void setRates(std::list<Rate> main, std::list<Rate> side) {
        m_svSaetze = std::move(main);
        m_svNebensaetze = std::move(side);
    }
    void setOffices(const char* text) { m_finanzaemter = ParseFinanzaemter(text, "QELFiamt.dat", 2018); }
    bool sideGroups() { return RetrieveSVNebengruppen(); }
};

TestCase makeRateCase(const char* gruppe) {
    TestCase c;
    c.AccessLohnParameter().SVSatzSchluessel = 2018;
    c.AccessLohnParameter().SVSatzSchluessel2 = 1;
    c.AccessLohnParameter().SVGruppe = gruppe;
    c.setRates({makeRate(2018, 1, "A1", 18.12, 21.38), makeRate(2018, 1, "A2", 17.62, 21.23)},
               {makeRate(2018, 0, "KU", 0.5, 0.0), makeRate(2018, 0, "WF", 0.5, 0.5)});
    return c;
}

}  // namespace

TEST(CQELLohn, SideGroupsShareOneBase) {
    CQELLohn c;
    c.SetWFBemessung(1234.5);
    EXPECT_EQ(c.GetLKBemessung(), 1234.5);
    EXPECT_EQ(c.GetNBBemessung(), 1234.5);
    EXPECT_EQ(c.GetKUBemessung(), 1234.5);
    c.SetLKBemessung(99.0);
    EXPECT_EQ(c.GetKUBemessung(), 99.0);
    EXPECT_EQ(c.GetSWBemessung(), 99.0);
    EXPECT_EQ(c.GetIEBemessung(), 99.0);
    EXPECT_EQ(c.WFBemessung, 0.0);
    // The main group keeps its own base.
    EXPECT_EQ(c.GetSVBemessung(), 0.0);
    c.SetSVBemessung(3000.0);
    EXPECT_EQ(c.GetLKBemessung(), 99.0);
    // The SW group's percentage, not the bad-weather percentage of the parameter base.
    c.SetSWProzent(0.5);
    EXPECT_EQ(c.GetSWProzent(), 0.5);
    EXPECT_EQ(static_cast<const CQELParamLohnGehalt&>(c).GetSWProzent(), 60.0);
}

TEST(CQELLohn, ConstructionFlags) {
    CQELLohn c;
    EXPECT_TRUE(c.HasSozialversicherung());
    EXPECT_TRUE(c.HasDB());
    EXPECT_TRUE(c.HasDZ());
    EXPECT_TRUE(c.HasKommunalsteuer());
    EXPECT_TRUE(c.HasMVKasse());
    EXPECT_TRUE(c.HasLohnsteuer());
    EXPECT_FALSE(c.HasAVAB());
    EXPECT_FALSE(c.HasPensionsbezug());
    EXPECT_FALSE(c.HasUBahnsteuer());
    EXPECT_FALSE(c.HasKinder());
}

TEST(CQELLohn, InitializeClearsTheCaseFieldsAndKeepsThePayrollData) {
    TestCase c = makeRateCase("A1");
    c.setOffices("2018\t9\tWien\t3.9\t0.40\t9\n");
    c.SetSVParam("Arbeiter");
    c.SetInitialize(true);
    c.SetLStTabelle(true);
    c.SetEinkommensteuer(true);
    c.SetPensionsabsetzbetrag(400.0);
    c.SetLSt(123.0);
    c.SetLStBemessung(2000.0);
    c.LStFreibetrag = 50.0;
    c.Alleinverdienerabsetzbetrag = 364.0;
    c.Reserviert12 = 1.0;
    c.SetAnzahlKinder(2);
    c.SetPendlereuroKm(30);
    c.SetPendlereuroStufen(2);
    c.SetSVProzentgesamt(18.0);
    c.SetSVSZProzentgesamt(17.0);
    c.SetSVHBemessungTag(171.0);
    c.SetNBSZBetrag(3.0);
    c.KUBemessung = 5.0;
    c.LohnGehalt.SetAbrechnungsmonat(6);
    c.LohnGehalt.SetLStTage(360);
    c.LStSVpflichtig.AddItem(0, "Zulage", 10.0);
    c.DGAbgaben.SetDBBemessung(1000.0);
    c.LohnBerechnung.SetBttoLohnGehalt(2000.0);
    c.AccessLohnParameter().AVAB = 1;
    c.Sachbezug.SetKfzSachbezug(300.0);

    c.Initialize();
    EXPECT_EQ(c.GetSVParam(), "Arbeiter");
    EXPECT_FALSE(c.IsInitialize());
    EXPECT_FALSE(c.IsLStTabelle());
    EXPECT_FALSE(c.HasEinkommensteuer());
    EXPECT_EQ(c.GetPensionsabsetzbetrag() + c.GetLSt() + c.GetLStBemessung() + c.GetLStFreibetrag() +
                  c.GetAlleinverdienerabsatzbetrag() + c.Reserviert12 + c.GetSVProzentgesamt() +
                  c.GetSVSZProzentgesamt(),
              0.0);
    EXPECT_EQ(c.GetAnzahlKinder() + c.GetPendlereuroKm() + c.GetPendlereuroStufen(), 0);
    EXPECT_EQ(c.GetSVHBemessungTag(), 0.0);
    EXPECT_EQ(c.GetNBSZBetrag(), 0.0);
    EXPECT_EQ(c.KUBemessung, 0.0);

    EXPECT_EQ(c.LohnGehalt.GetAbrechnungsmonat(), 6);
    EXPECT_EQ(c.LohnGehalt.GetLStTage(), 360);
    EXPECT_EQ(c.LStSVpflichtig.GetGesamt(), 10.0);
    EXPECT_EQ(c.DGAbgaben.GetDBBemessung(), 1000.0);
    EXPECT_EQ(c.LohnBerechnung.GetBttoLohnGehalt(), 2000.0);
    EXPECT_TRUE(c.HasAVAB());
    EXPECT_EQ(c.Sachbezug.GetKfzSachbezug(), 300.0);
    EXPECT_EQ(c.GetDBfromBundesland(9), 3.9);
    EXPECT_EQ(c.GetContSVSaetze().front().Gruppe, "A1");
}

TEST(CQELLohn, AllowanceForTheWageTaxDays) {
    struct Case { double monat; int tage; double freibetrag; };
    const Case cases[] = {
        {360.00, 30, 360.00}, {360.00, 0, 0.0}, {-100.00, 30, 0.0}, {100.00, 15, 50.00},
        {100.00, 360, 1200.00}, {10.00, 1, 0.33},
    };
    for (const Case& c : cases) {
        CQELLohn lohn;
        lohn.LohnGehalt.SetLStTage(c.tage);
        lohn.CalcLStFreibetrag(c.monat);
        EXPECT_DOUBLE_EQ(lohn.GetLStFreibetrag(), c.freibetrag) << c.monat << " / " << c.tage;
    }
}

TEST(CQELLohn, DBAndDZRatesFromTheTaxOfficeTable) {
    TestCase c;
    c.setOffices("2018\t9\tWien\t3.9\t0.40\t9\n2018\t22\tSt. P\xF6lten\t4.1\t0.42\t3\n");
    c.AccessLohnParameter().Bundesland = 3;
    c.RetrieveDBfromBundesland();
    c.RetrieveDZfromBundesland();
    EXPECT_DOUBLE_EQ(c.DGAbgaben.GetDBProzent(), 4.1);
    EXPECT_DOUBLE_EQ(c.DGAbgaben.GetDZProzent(), 0.42);

    c.AccessLohnParameter().Bundesland = 9;  // as a tax-office number
    c.RetrieveDBfromFinanzamt();
    c.RetrieveDZfromFinanzamt();
    EXPECT_DOUBLE_EQ(c.DGAbgaben.GetDBProzent(), 3.9);
    EXPECT_DOUBLE_EQ(c.DGAbgaben.GetDZProzent(), 0.40);

    c.AccessLohnParameter().Bundesland = 5;  // no office: no rates
    c.RetrieveDBfromBundesland();
    c.RetrieveDZfromBundesland();
    EXPECT_EQ(c.DGAbgaben.GetDBProzent(), 0.0);
    EXPECT_EQ(c.DGAbgaben.GetDZProzent(), 0.0);
}

TEST(CQELLohn, RatesOfTheGroupAndTheSideGroups) {
    TestCase c = makeRateCase("a2");  // the group is matched ignoring case
    c.SetLKProzent(9.0);
    c.SetIEProzent(9.0);
    EXPECT_TRUE(c.RetrieveSVSaetze());
    EXPECT_EQ(c.GetSVParam(), "Satz A2");
    EXPECT_EQ(c.GetSVProzent(), 17.62);
    EXPECT_EQ(c.GetSVSZProzent(), 16.62);
    EXPECT_EQ(c.GetSVHBemessungTag(), 171.0);
    EXPECT_EQ(c.GetSVMBemessungTag(), 14.67);
    EXPECT_EQ(c.DGAbgaben.GetDGSVProzent(), 21.23);
    EXPECT_EQ(c.DGAbgaben.GetDGSVSZProzent(), 20.73);
    EXPECT_EQ(c.GetKUProzent(), 0.5);
    EXPECT_EQ(c.GetKUSZProzent(), -0.5);
    EXPECT_EQ(c.DGAbgaben.GetKUProzent(), 0.0);
    EXPECT_EQ(c.GetWFProzent(), 0.5);
    EXPECT_EQ(c.DGAbgaben.GetWFProzent(), 0.5);
    EXPECT_EQ(c.GetWFHBemessungTag(), 171.0);
    // Groups without an entry keep what they had.
    EXPECT_EQ(c.GetLKProzent(), 9.0);
    EXPECT_EQ(c.GetIEProzent(), 9.0);
}

TEST(CQELLohn, SideGroupCodes) {
    struct Case { const char* name; std::list<Rate> side; double nb, sw, ku; bool result; };
    const Case cases[] = {
        {"NB", {makeRate(2018, 0, "NB", 1.0, 2.0)}, 1.0, 0.0, 0.0, true},
        {"EF in lower case fills NB", {makeRate(2018, 0, "ef", 1.5, 2.0)}, 1.5, 0.0, 0.0, true},
        {"SW", {makeRate(2018, 0, "sw", 0.7, 0.7)}, 0.0, 0.7, 0.0, true},
        {"a code outside the seven changes nothing", {makeRate(2018, 0, "XY", 4.0, 4.0)}, 0.0, 0.0, 0.0, true},
        {"the later of two entries wins",
         {makeRate(2018, 0, "NB", 1.0, 2.0), makeRate(2018, 0, "EF", 3.0, 2.0)}, 3.0, 0.0, 0.0, true},
        {"no entries", {}, 0.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        TestCase lohn;
        lohn.setRates({}, c.side);
        EXPECT_EQ(lohn.sideGroups(), c.result) << c.name;
        EXPECT_EQ(lohn.GetNBProzent(), c.nb) << c.name;
        EXPECT_EQ(lohn.DGAbgaben.GetNBProzent(), c.nb == 0.0 ? 0.0 : 2.0) << c.name;
        EXPECT_EQ(lohn.GetSWProzent(), c.sw) << c.name;
        EXPECT_EQ(lohn.GetKUProzent(), c.ku) << c.name;
    }
}

TEST(CQELLohn, RatesFailWithoutTheGroupOrTheSideGroups) {
    struct Case { const char* name; const char* gruppe; bool sideEntries; };
    const Case cases[] = {
        {"group not in the list", "B7", true},
        {"no side-group entries", "A1", false},
    };
    for (const Case& c : cases) {
        TestCase lohn = makeRateCase(c.gruppe);
        if (!c.sideEntries) lohn.setRates({makeRate(2018, 1, "A1", 18.12, 21.38)}, {});
        lohn.SetSVHBemessungTag(150.0);
        lohn.SetSVProzent(1.0);
        lohn.SetSVSZProzent(1.0);
        lohn.DGAbgaben.SetDGSVProzent(1.0);
        lohn.DGAbgaben.SetDGSVSZProzent(1.0);
        EXPECT_FALSE(lohn.RetrieveSVSaetze()) << c.name;
        EXPECT_EQ(lohn.GetSVProzent() + lohn.GetSVSZProzent(), 0.0) << c.name;
        EXPECT_EQ(lohn.DGAbgaben.GetDGSVProzent() + lohn.DGAbgaben.GetDGSVSZProzent(), 0.0) << c.name;
        // Values the group's entry set stay.
        EXPECT_EQ(lohn.GetSVHBemessungTag(), c.sideEntries ? 150.0 : 171.0) << c.name;
    }
}

TEST(CQELLohn, RatesLoadOnceForTheCasesKeys) {
    TestFolder folder;
    CQELLohn c;
    c.SetPathSVSaetze(folder.copyFixture("sv_rates_main.dat"));
    c.SetPathSVNebensaetze(folder.copyFixture("sv_rates_side.dat"));
    c.AccessLohnParameter().SVSatzSchluessel = 2018;
    c.AccessLohnParameter().SVSatzSchluessel2 = 1;
    c.AccessLohnParameter().SVGruppe = "A2";
    ASSERT_TRUE(c.RetrieveSVSaetze());
    EXPECT_EQ(c.GetSVParam(), "Angestellte 2018");
    EXPECT_EQ(c.DGAbgaben.GetDGSVProzent(), 21.23);
    EXPECT_EQ(c.DGAbgaben.GetWFProzent(), 0.5);

    // The same keys reuse the loaded lists: the files are no longer read.
    std::filesystem::remove(folder.file("sv_rates_main.dat"));
    c.AccessLohnParameter().SVGruppe = "A1";
    EXPECT_TRUE(c.RetrieveSVSaetze());
    EXPECT_EQ(c.GetSVParam(), "Arbeiter 2018");

    // Other keys load again, and the reader's error leaves the case.
    c.AccessLohnParameter().SVSatzSchluessel2 = 2;
    EXPECT_NE(errorText([&] { c.RetrieveSVSaetze(); }), "(no error)");
    EXPECT_EQ(c.GetSVParam(), "Arbeiter 2018");

    folder.copyFixture("sv_rates_main.dat");
    EXPECT_TRUE(c.RetrieveSVSaetze());
    EXPECT_EQ(c.GetSVParam(), "Lehrling 2018");
    EXPECT_EQ(c.GetSVProzent(), 15.02);

    // Keys without main entries: false, and the side file is not needed.
    std::filesystem::remove(folder.file("sv_rates_side.dat"));
    c.AccessLohnParameter().SVSatzSchluessel = 2016;
    EXPECT_FALSE(c.RetrieveSVSaetze());
    EXPECT_EQ(c.GetSVProzent(), 0.0);
}

TEST(CQELLohn, CopiesOwnTheirListsAndFields) {
    TestCase c = makeRateCase("A1");
    c.LSt68SVpflichtig.AddItem(0, "Überstunden", 120.0);
    c.LSt68SVpflichtig.AddItem(0, "Zuschlag", 30.0);
    c.SetSVParam("Arbeiter");
    c.Reserviert12 = 7.0;
    c.SetNBBetrag(4.5);

    CQELLohn copy(c);
    EXPECT_TRUE(copy.LSt68SVpflichtig.RemoveItem(1));
    EXPECT_EQ(c.LSt68SVpflichtig.GetGesamt(), 150.0);
    EXPECT_EQ(copy.LSt68SVpflichtig.GetGesamt(), 30.0);
    EXPECT_EQ(copy.GetSVParam(), "Arbeiter");
    EXPECT_EQ(copy.Reserviert12, 7.0);
    EXPECT_EQ(copy.GetNBBetrag(), 4.5);
    EXPECT_EQ(copy.GetContSVSaetze().back().Gruppe, "A2");

    CQELLohn assigned;
    assigned = copy;
    EXPECT_EQ(assigned.LSt68SVpflichtig.GetGesamt(), 30.0);
    EXPECT_EQ(assigned.GetLohnParameter().SVGruppe, "A1");
}
