#include "tax_engine/CQELSachbezug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tax_engine/CQELCalcDienstwohnung.h"
#include "tax_engine/CQELCalcKFZPrivatnutzung.h"
#include "tax_engine/tests/ScriptedQuestions.h"

namespace {

struct Car {
    int jahr = 2006;
    double listenpreis = 0.0;
    bool vorfuehrwagen = false;
    double einmalig = 0.0;
    double laufend = 0.0;
    bool garage = false;
    double garageBeitrag = 0.0;
    bool fahrtenbuch = false;
    int km = 0;
    bool chauffeur = false;
};

double carBenefit(const Car& c) {
    CQELCalcKFZPrivatnutzung calculator;
    return calculator.Request(c.jahr, c.listenpreis, c.vorfuehrwagen, c.einmalig, c.laufend, c.garage, c.garageBeitrag,
                              c.fahrtenbuch, c.km, c.chauffeur);
}

}  // namespace

TEST(CQELCalcKFZPrivatnutzung, MonthlyBenefit) {
    struct Case { const char* name; Car car; double benefit; };
    const Case cases[] = {
        {"1.5 % of the list price", {.listenpreis = 30000.0}, 450.00},
        {"one-off contribution: the smaller variant", {.listenpreis = 30000.0, .einmalig = 9600.0}, 306.00},
        {"capped", {.listenpreis = 80000.0}, 600.00},
        {"log book 200 km: the kilometres", {.listenpreis = 30000.0, .fahrtenbuch = true, .km = 200}, 100.00},
        {"log book 400 km: half the value", {.listenpreis = 30000.0, .fahrtenbuch = true, .km = 400}, 225.00},
        {"log book 600 km: ignored", {.listenpreis = 30000.0, .fahrtenbuch = true, .km = 600}, 450.00},
        {"log book 500 km still counts", {.listenpreis = 30000.0, .fahrtenbuch = true, .km = 500}, 225.00},
        {"chauffeur kilometres", {.listenpreis = 30000.0, .fahrtenbuch = true, .km = 100, .chauffeur = true}, 72.00},
        {"reduced value capped", {.listenpreis = 80000.0, .fahrtenbuch = true, .km = 450}, 300.00},
        {"demonstration car plus 20 %", {.listenpreis = 30000.0, .vorfuehrwagen = true}, 540.00},
        {"monthly contribution", {.listenpreis = 30000.0, .laufend = 50.0}, 400.00},
        {"contribution above the value", {.listenpreis = 30000.0, .laufend = 500.0}, 0.0},
        {"garage in 2003, contribution 20.00",
         {.jahr = 2003, .listenpreis = 30000.0, .garage = true, .garageBeitrag = 20.0},
         450.00},
        {"garage in 2006 is 14.53 euro", {.listenpreis = 30000.0, .garage = true}, 464.53},
        {"garage with a small contribution", {.listenpreis = 30000.0, .garage = true, .garageBeitrag = 4.53}, 460.00},
        {"garage alone above the contribution", {.listenpreis = 30000.0, .laufend = 500.0, .garage = true}, 14.53},
        {"2003 cap", {.jahr = 2003, .listenpreis = 40000.0}, 510.00},
        {"2003 reduced cap", {.jahr = 2003, .listenpreis = 40000.0, .fahrtenbuch = true, .km = 490}, 255.00},
        {"schilling 2000 cap", {.jahr = 2000, .listenpreis = 500000.0}, 7000.0},
        {"schilling 2000 kilometres", {.jahr = 2000, .listenpreis = 500000.0, .fahrtenbuch = true, .km = 100}, 700.0},
        {"schilling garage", {.jahr = 2001, .listenpreis = 300000.0, .garage = true}, 4700.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(carBenefit(c.car), c.benefit, 1e-9) << c.name;
}

TEST(CQELCalcKFZPrivatnutzung, KeepsItsInputsAndFollowsTheYear) {
    CQELCalcKFZPrivatnutzung calculator;
    EXPECT_NEAR(calculator.Request(2006, 30000.0, false, 0.0, 0.0, true, 0.0, false, 0, false), 464.53, 1e-9);
    EXPECT_DOUBLE_EQ(calculator.MaxSachbezug, 600.0);
    calculator.SetAbrechnungsJahr(2003);
    calculator.SetListenpreis(40000.0);
    EXPECT_NEAR(calculator.Request(), 524.53, 1e-9);
    EXPECT_DOUBLE_EQ(calculator.MaxSachbezug, 510.0);
    calculator.SetGarage(false);
    calculator.SetFahrtenbuch(true);
    calculator.SetPrivatKilometer(100);
    calculator.SetChauffeur(true);
    EXPECT_NEAR(calculator.Request(), 72.0, 1e-9);
    const CQELCalcKFZPrivatnutzung copy = calculator;
    EXPECT_EQ(copy.PrivatKilometer, 100);
    EXPECT_DOUBLE_EQ(copy.KmSatz, 0.72);
}

// The rules after 2005: the caps of March 2014, the list-price limit of the spread contribution,
// and from 2016 the CO2 threshold of the acquisition year and electric drive.
TEST(CQELCalcKFZPrivatnutzung, FollowsTheRulesOfEveryYear) {
    struct Case {
        const char* name;
        int jahr, monat;
        double listenpreis;
        double co2;
        int anschaffung;
        bool elektro;
        double einmalig;
        double benefit;
    };
    const Case cases[] = {
        {"2015, 50,000: 1.5 % up to 720", 2015, 6, 50000, 150, 0, false, 0, 720},
        {"2014 up to February: 600", 2014, 2, 50000, 150, 0, false, 0, 600},
        {"2014 from March: 720", 2014, 3, 50000, 150, 0, false, 0, 720},
        {"2018, acquired 2018 at 126 g/km: 2 %", 2018, 1, 40000, 126, 2018, false, 0, 800},
        {"2018, acquired 2017 at 126 g/km: 1.5 %", 2018, 1, 40000, 126, 2017, false, 0, 600},
        {"2016, acquired 2016 at 130 g/km: 1.5 %", 2016, 1, 40000, 130, 2016, false, 0, 600},
        {"2016, 131 g/km: 2 % up to 960", 2016, 1, 60000, 131, 2016, false, 0, 960},
        {"2016, without a CO2 value: 2 %", 2016, 1, 40000, 150, 0, false, 0, 800},
        {"2017, electric: none", 2017, 1, 40000, 0, 2017, true, 0, 0},
        {"2015, electric counts as any car", 2015, 1, 40000, 0, 2015, true, 0, 600},
        // 45,000 less 6,000 is 39,000: 585, below the spread variant's 600 - 10.42.
        {"2012, one-off 6,000 off the list price", 2012, 1, 45000, 150, 0, false, 6000, 585},
        // From 2016 the contribution only comes off the list price.
        {"2016, one-off 9,600", 2016, 1, 30000, 120, 2016, false, 9600, 306},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQELCalcKFZPrivatnutzung calculator;
        calculator.SetAbrechnungsMonat(c.monat);
        calculator.SetCO2Emission(c.co2);
        calculator.SetAnschaffungsJahr(c.anschaffung);
        calculator.SetElektro(c.elektro);
        EXPECT_NEAR(calculator.Request(c.jahr, c.listenpreis, false, c.einmalig, 0.0, false, 0.0, false, 0, false),
                    c.benefit, 1e-9);
    }
}

// From 2019 the threshold follows the year of the first registration, in 2020 also its month:
// 121 g/km for 2019, 118 (NEDC) up to March 2020, 141 (WLTP) from April 2020, then 3 g/km less a
// year down to 126 for 2025 and later. 40,000 at 1.5 % is 600, at 2 % 800; electric none.
TEST(CQELCalcKFZPrivatnutzung, TheCo2ThresholdByFirstRegistrationFrom2019) {
    struct Case {
        int jahr;
        int anschaffungsJahr, anschaffungsMonat;
        double co2;
        bool elektro;
        double benefit;
    };
    const Case cases[] = {
        {2019, 2019, 1, 121, false, 600},   {2019, 2019, 1, 121.5, false, 800}, {2020, 2020, 3, 118, false, 600},
        {2020, 2020, 3, 119, false, 800},   {2020, 2020, 4, 141, false, 600},   {2021, 2020, 4, 142, false, 800},
        {2021, 2021, 6, 138, false, 600},   {2022, 2022, 1, 135, false, 600},   {2022, 2022, 1, 136, false, 800},
        {2023, 2023, 1, 132, false, 600},   {2024, 2024, 1, 129, false, 600},   {2024, 2024, 1, 130, false, 800},
        {2025, 2025, 1, 126, false, 600},   {2026, 2026, 1, 126, false, 600},   {2026, 2026, 1, 127, false, 800},
        {2026, 2019, 1, 121, false, 600},   {2026, 2026, 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jahr) + ", registered " + std::to_string(c.anschaffungsJahr) + "/" +
                     std::to_string(c.anschaffungsMonat) + " at " + std::to_string(c.co2));
        EXPECT_EQ(CQELCalcKFZPrivatnutzung::Co2Grenze(c.anschaffungsJahr, c.anschaffungsMonat) >= c.co2,
                  c.benefit == 600 || c.elektro);
        CQELCalcKFZPrivatnutzung calculator;
        calculator.SetCO2Emission(c.co2);
        calculator.SetAnschaffungsJahr(c.anschaffungsJahr);
        calculator.SetAnschaffungsMonat(c.anschaffungsMonat);
        calculator.SetElektro(c.elektro);
        const double benefit = calculator.Request(c.jahr, 40000, false, 0.0, 0.0, false, 0.0, false, 0, false);
        EXPECT_EQ(std::lround(benefit * 100), std::lround(c.benefit * 100));
    }
}

TEST(CQELCalcDienstwohnung, MonthlyBenefit) {
    struct Case {
        const char* name;
        int jahr, baujahr;
        double flaeche;
        int kategorie;
        double miete;
        bool heizungAG;
        double heizkostenAN;
        bool betriebskostenAN;
        double abzug;
        double benefit;
    };
    const Case cases[] = {
        {"standard value", 2005, 1975, 80.0, 1, 0.0, false, 0.0, false, 0.0, 174.40},
        {"employee bears the running costs", 2005, 1975, 80.0, 1, 0.0, false, 0.0, true, 0.0, 139.52},
        {"rent variant wins", 2005, 1975, 80.0, 1, 1000.0, false, 0.0, false, 200.0, 600.00},
        {"standard value wins over a low rent", 2005, 1975, 80.0, 1, 200.0, false, 0.0, false, 0.0, 174.40},
        {"heating by the employer", 2005, 1975, 80.0, 1, 0.0, true, 10.0, false, 0.0, 174.40 + 46.40 - 10.0},
        {"heating borne entirely by the employee", 2005, 1975, 80.0, 1, 0.0, true, 100.0, false, 0.0, 174.40},
        {"heating also in the rent variant", 2005, 1975, 80.0, 1, 1000.0, true, 6.40, false, 200.0, 640.00},
        {"built 1949, category 0", 2010, 1949, 50.0, 0, 0.0, false, 0.0, false, 0.0, 47.00},
        {"built 1950, category 2", 2010, 1950, 50.0, 2, 0.0, false, 0.0, false, 0.0, 90.50},
        {"built 1992", 2002, 1992, 100.0, 1, 0.0, false, 0.0, false, 0.0, 261.00},
        {"built 1993", 2002, 1993, 100.0, 2, 0.0, false, 0.0, false, 0.0, 327.00},
        {"schilling values", 2000, 1975, 80.0, 1, 0.0, false, 0.0, false, 0.0, 2400.0},
        {"schilling heating", 2001, 1965, 60.0, 2, 0.0, true, 0.0, false, 0.0, 1800.0 + 480.0},
        {"category 3 refused", 2005, 1975, 80.0, 3, 1000.0, false, 0.0, false, 0.0, 0.0},
        {"category -1 refused", 2005, 1975, 80.0, -1, 0.0, false, 0.0, false, 0.0, 0.0},
    };
    CQELCalcDienstwohnung calculator;
    for (const Case& c : cases) {
        EXPECT_NEAR(calculator.Request(c.jahr, c.baujahr, c.flaeche, c.kategorie, c.miete, c.heizungAG, c.heizkostenAN,
                                       c.betriebskostenAN, c.abzug),
                    c.benefit, 1e-9)
            << c.name;
    }
}

TEST(CQELSachbezug, TotalAndResets) {
    CQELSachbezug record;
    record.SetKfzSachbezug(300.0);
    record.SetWohnungSachbezug(100.0);
    record.AddItem(0, "Essensbons", 50.0);
    EXPECT_EQ(record.GetGesamt(), 450.0);

    record.SetKfzListenpreis(30000.0);
    record.SetKfzChauffeur(true);
    record.SetKfzPrivateKm(300);
    record.SetWohnungKategorie(2);
    record.SetWohnungBaujahr(1975);
    record.SetWohnungBetreibskostenArbeitnehmer(true);
    record.SetWohnungBetriebskostenArbeitnehmer(35.0);

    CQELSachbezug carCleared = record;
    carCleared.InitSachbezugKfz();
    EXPECT_EQ(carCleared.GetGesamt(), 150.0);
    EXPECT_FALSE(carCleared.IsKfzChauffeur());
    EXPECT_EQ(carCleared.GetKfzPrivateKm(), 0);
    EXPECT_EQ(carCleared.GetWohnungKategorie(), 2);

    CQELSachbezug apartmentCleared = record;
    apartmentCleared.InitSachbezugDienstwohnung();
    EXPECT_EQ(apartmentCleared.GetGesamt(), 350.0);
    EXPECT_EQ(apartmentCleared.GetWohnungKategorie(), 1);
    EXPECT_EQ(apartmentCleared.GetWohnungBaujahr(), 0);
    EXPECT_FALSE(apartmentCleared.IsWohnungBetriebskostenArbeitnehmer());
    EXPECT_EQ(apartmentCleared.GetWohnungBetriebskostenArbeitnehmer(), 0.0);
    EXPECT_EQ(apartmentCleared.GetKfzListenpreis(), 30000.0);

    record.Initialize();
    EXPECT_EQ(record.GetGesamt(), 0.0);
    EXPECT_TRUE(record.GetContainer().empty());
    EXPECT_EQ(record.GetWohnungKategorie(), 1);
    EXPECT_EQ(record.GetKfzListenpreis(), 0.0);
}

TEST(CQELSachbezug, TypedTotalAsksBeforeItOverwritesLines) {
    CQELSachbezug record;
    record.AddItem(0, "Essensbons", 50.0);
    {
        ScriptedQuestions questions{false};
        EXPECT_FALSE(record.SetGesamt(80.0));
    }
    EXPECT_EQ(record.GetGesamt(), 50.0);
    EXPECT_FALSE(record.SetGesamt(80.0));  // no handler: No
    {
        ScriptedQuestions questions{true};
        EXPECT_TRUE(record.SetGesamt(80.0));
    }
    EXPECT_EQ(record.GetGesamt(), 80.0);
    EXPECT_TRUE(record.GetContainer().empty());
}
