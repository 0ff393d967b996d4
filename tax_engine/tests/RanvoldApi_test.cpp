// The library as its callers use it: only the public header, linked against libranvold.so.
#include "tax_engine/Ranvold.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "tax_engine/tests/ScriptedQuestions.h"

// Callers compile the same header and reach the fields directly: the layout of the records
// they write is part of the interface.
static_assert(sizeof(CQELLohnData::QELLohnParameter) == 168);
static_assert(sizeof(CQELLohnDGAbgaben) == 8 + 58 * 8);
static_assert(sizeof(CQELLohnBerechnung) == 8 + 21 * 8 + sizeof(CQELLohnDGAbgaben));
// The calculation object lives on the callers' stack: its size is its period state's.
static_assert(sizeof(CQELBerechnung) == sizeof(CQELObject));
static_assert(sizeof(CQELObject) == 8 + 8 + 12 * 8 + 4 + 7 * 4 + 11 * 8);

TEST(RanvoldApi, CallersBuildACaseByWritingItsFields) {
    CQELLohn lohn;
    lohn.SetPathBundeslaender(RANVOLD_PARAM_DIR "/QELBland.dat");
    lohn.SetPathFinanzaemter(RANVOLD_PARAM_DIR "/QELFiamt.dat");
    ASSERT_TRUE(lohn.RetrieveBundeslaender());
    ASSERT_TRUE(lohn.RetrieveFinanzaemter(2018));
    ASSERT_FALSE(lohn.GetContBundesLaender().empty());

    lohn.Initialize();
    lohn.LohnGehalt.SetAbrechnungsjahr(2018);
    lohn.LohnGehalt.SetAbrechnungsmonat(3);
    EXPECT_EQ(lohn.LohnGehalt.GetLStTage(), 30);
    lohn.LohnGehalt.LStTage = 360;
    lohn.LStBemessung = 24000.0;
    lohn.AnzahlKinder = 2;
    lohn.PendlereuroKm = 20;
    lohn.PendlereuroStufen = -1;
    lohn.Einkommensteuer = true;
    CQELLohnData::QELLohnParameter& parameter = lohn.LohnParameter;
    parameter.AVAB = 1;
    parameter.Kinder = 2;
    parameter.Pensionsbezug = 0;
    parameter.Bundesland = 9;
    parameter.Reserviert4 = 0;
    parameter.DB = 1;
    parameter.DZ = 0;
    parameter.Kommunalsteuer = 1;
    lohn.DGAbgaben.DBBemessung = 3000.0;
    lohn.DGAbgaben.DZBemessung = 2500.0;
    lohn.DGAbgaben.KommunalsteuerBemessung = 2000.0;
    lohn.CalcLStFreibetrag(100.0);
    lohn.RetrieveDBfromBundesland();
    lohn.RetrieveDZfromBundesland();

    const CQELLohn copy(lohn);
    for (const CQELLohn* c : {static_cast<const CQELLohn*>(&lohn), &copy}) {
        EXPECT_EQ(c->LohnGehalt.GetAbrechnungsjahr(), 2018);
        EXPECT_EQ(c->LohnGehalt.GetAbrechnungsmonat(), 3);
        EXPECT_EQ(c->LohnGehalt.GetLStTage(), 360);
        EXPECT_EQ(c->GetLStBemessung(), 24000.0);
        EXPECT_EQ(c->GetAnzahlKinder(), 2);
        EXPECT_TRUE(c->HasKinder());
        EXPECT_EQ(c->GetPendlereuroKm(), 20);
        EXPECT_EQ(c->GetPendlereuroStufen(), -1);
        EXPECT_TRUE(c->HasEinkommensteuer());
        EXPECT_TRUE(c->HasAVAB());
        EXPECT_FALSE(c->HasPensionsbezug());
        EXPECT_TRUE(c->HasDB());
        EXPECT_FALSE(c->HasDZ());
        EXPECT_TRUE(c->HasKommunalsteuer());
        EXPECT_EQ(c->GetLohnParameter().Kinder, 2);
        EXPECT_EQ(c->DGAbgaben.GetDBBemessung(), 3000.0);
        EXPECT_EQ(c->DGAbgaben.GetDZBemessung(), 2500.0);
        EXPECT_EQ(c->DGAbgaben.GetKommunalsteuerBemessung(), 2000.0);
        EXPECT_DOUBLE_EQ(c->GetLStFreibetrag(), 1200.0);
        // Wien's tax office in the shipped 2018 file.
        EXPECT_DOUBLE_EQ(c->DGAbgaben.GetDBProzent(), 3.9);
        EXPECT_DOUBLE_EQ(c->DGAbgaben.GetDZProzent(), 0.40);
    }

    // A case reused for the next employee keeps the payroll data until the caller rewrites it.
    lohn.Initialize();
    EXPECT_EQ(lohn.GetLStBemessung(), 0.0);
    EXPECT_FALSE(lohn.HasEinkommensteuer());
    EXPECT_EQ(lohn.LohnGehalt.GetLStTage(), 360);
    EXPECT_TRUE(lohn.HasAVAB());
}

TEST(RanvoldApi, DayCountsAcrossTheLibrary) {
    struct Case { int jahr; bool ok; int tage; };
    const Case cases[] = {{2001, false, 0}, {2002, true, 30}, {2019, true, 30}, {2026, true, 30}, {2027, false, 0}};
    for (const Case& c : cases) {
        CQELLohnGehalt record;
        record.Abrechnungsjahr = c.jahr;
        EXPECT_EQ(record.CalcSVLStTage(), c.ok) << c.jahr;
        EXPECT_EQ(record.GetLStTage(), c.tage) << c.jahr;
        EXPECT_EQ(record.GetSVTage(), c.tage) << c.jahr;
    }
}

TEST(RanvoldApi, QuestionsGoToTheInstalledHandler) {
    CQELLohn lohn;
    lohn.LohnGehalt.CalcLohnGehalt(160.0, 12.5);
    EXPECT_FALSE(lohn.LohnGehalt.SetLohnGehalt(1800.0));  // nobody to ask: No
    EXPECT_EQ(lohn.LohnGehalt.GetLohnGehalt(), 2000.0);
    lohn.SonstigeAbzuege.AddItem(0, "Vorschuss", 100.0);
    {
        ScriptedQuestions questions{false, true, true};
        EXPECT_FALSE(lohn.LohnGehalt.SetLohnGehalt(1800.0));
        EXPECT_TRUE(lohn.LohnGehalt.SetLohnGehalt(1800.0));
        EXPECT_TRUE(lohn.SonstigeAbzuege.SetGesamt(80.0));
        const std::string hours = "Für diese Abrechnung wurde ein Stundenlohn eingeben. "
                                  "Sollen die eingegebenen Daten überschrieben werden?";
        const std::string lines = "Für diese Abrechnung wurden bereits Beträge eingeben. "
                                  "Sollen die eingegebenen Daten überschrieben werden?";
        EXPECT_EQ(questions.asked(), (std::vector<std::string>{hours, hours, lines}));
    }
    EXPECT_EQ(lohn.LohnGehalt.GetLohnGehalt(), 1800.0);
    EXPECT_EQ(lohn.SonstigeAbzuege.GetGesamt(), 80.0);
}

TEST(RanvoldApi, BenefitCalculators) {
    CQELCalcKFZPrivatnutzung car;
    EXPECT_DOUBLE_EQ(car.Request(2006, 30000.0, false, 0.0, 0.0, false, 0.0, false, 0, false), 450.0);
    CQELCalcDienstwohnung apartment;
    EXPECT_NEAR(apartment.Request(2005, 1975, 80.0, 1, 0.0, false, 0.0, false, 0.0), 174.40, 1e-9);
}

TEST(RanvoldApi, CallersComputeThroughTheCalculationObject) {
    CQELBerechnung berechnung;
    CQELLohn lohn;
    lohn.SetPathFinanzaemter(RANVOLD_PARAM_DIR "/QELFiamt.dat");
    ASSERT_TRUE(lohn.RetrieveFinanzaemter(2018));

    berechnung.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2018, 3);
    lohn.Initialize();
    lohn.LohnGehalt.SetAbrechnungsjahr(2018);
    lohn.LohnGehalt.SetAbrechnungsmonat(3);
    lohn.SetLStBemessung(2000.0);
    lohn.SetAnzahlKinder(2);
    lohn.LohnParameter.AVAB = 1;
    lohn.LohnParameter.Pensionsbezug = 0;
    lohn.LohnParameter.Bundesland = 9;
    lohn.DGAbgaben.SetDBBemessung(3000.0);
    lohn.DGAbgaben.SetDZBemessung(2500.0);
    lohn.DGAbgaben.SetKommunalsteuerBemessung(2000.0);

    EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcLSt, lohn));
    // Annual 24000 less 192: tariff 3782.80, less traffic credit 400 and sole earner 669.
    EXPECT_NEAR(lohn.GetLSt(), 226.15, 1e-6);
    EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcDGAbgaben, lohn));
    EXPECT_NEAR(lohn.DGAbgaben.GetDBBetrag(), 117.00, 1e-6);  // Wien 2018: 3.9 %
    EXPECT_NEAR(lohn.DGAbgaben.GetDZBetrag(), 10.00, 1e-6);   // 0.40 %
    EXPECT_TRUE(berechnung.Request(CQELBerechnung::enCalcKommunalsteuer, lohn));
    EXPECT_NEAR(lohn.DGAbgaben.GetKommunalsteuerBetrag(), 60.00, 1e-6);
    EXPECT_EQ(berechnung.GetLStSZFreibetrag(), 620.0);
    EXPECT_EQ(berechnung.GetLStSZFreigrenze(), 2100.0);

    lohn.SetEinkommensteuer(true);
    lohn.SetLStBemessung(24000.0);
    berechnung.Request(CQELBerechnung::enCalcLSt, lohn);
    EXPECT_NEAR(lohn.GetLSt(), 3850.0 - 669.0, 1e-6);
}

// Programs that load the library by name find the one-shot function under its plain name.
TEST(RanvoldApi, OneShotWageTaxByName) {
    EXPECT_NEAR(QELGetLohnsteuer(2005, 1, 30, 2000.0, 0, 0, 0, 0), 412.34, 1e-6);
    using Function = double (*)(short, short, short, double, short, short, short, short);
    const auto function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, "QELGetLohnsteuer"));
    ASSERT_NE(function, nullptr);
    EXPECT_NEAR(function(2016, 1, 30, 2000.0, 0, 0, 0, 0), 281.90, 1e-6);
}

// The call that says whether the year has law is found under its plain name too.
TEST(RanvoldApi, WageTaxWithTheYearsLawByName) {
    using Function = int (*)(short, short, short, double, short, short, short, short, double*);
    const auto function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, "QELGetLohnsteuerGesetzlich"));
    ASSERT_NE(function, nullptr);
    double tax = 0;
    EXPECT_EQ(function(2016, 1, 30, 2000.0, 0, 0, 0, 0, &tax), 1);
    EXPECT_NEAR(tax, 281.90, 1e-6);
    EXPECT_EQ(function(2027, 1, 30, 2000.0, 0, 0, 0, 0, &tax), 0);
    EXPECT_EQ(tax, 0.0);
}
