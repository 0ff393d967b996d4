#include "tax_engine/CQELLohnGehalt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tax_engine/tests/ScriptedQuestions.h"

namespace {

const char kOverwriteHours[] =
    "Für diese Abrechnung wurde ein Stundenlohn eingeben. Sollen die eingegebenen Daten überschrieben werden?";

}  // namespace

TEST(CQELLohnGehalt, DayCountsOfAPeriod) {
    struct Case {
        const char* name;
        int jahr, monat, von, bis;
        bool ok;
        int tage;
    };
    const Case cases[] = {
        {"January 2005 whole", 2005, 1, 1, 31, true, 30},
        {"June 2010 whole", 2010, 6, 1, 30, true, 30},
        {"part of a 31-day month", 2005, 3, 2, 31, true, 30},
        {"part of a month", 2005, 3, 10, 24, true, 15},
        {"a single day", 2011, 7, 5, 5, true, 1},
        {"the 31st alone", 2011, 7, 31, 31, true, 1},
        {"April has 30 days", 2010, 4, 1, 31, false, 0},
        {"days reversed", 2010, 5, 10, 9, false, 0},
        {"first day 0", 2010, 5, 0, 9, false, 0},
        {"last day negative", 2010, 5, 1, -1, false, 0},
        {"first day beyond the month", 2010, 4, 31, 31, false, 0},
        {"year 2001 refused", 2001, 1, 1, 31, false, 0},
        {"year 2027 refused", 2027, 1, 1, 31, false, 0},
        {"year 2002 accepted", 2002, 1, 1, 31, true, 30},
        {"year 2019 accepted", 2019, 12, 1, 31, true, 30},
        {"year 2026 accepted", 2026, 12, 1, 31, true, 30},
        {"month 0", 2010, 0, 1, 31, false, 0},
        {"month 13", 2010, 13, 1, 31, false, 0},
        {"February 2008 whole (leap)", 2008, 2, 1, 29, true, 30},
        {"February 2008 to the 28th", 2008, 2, 1, 28, true, 28},
        {"February 2009 whole", 2009, 2, 1, 28, true, 30},
        {"February 2009 to the 29th", 2009, 2, 1, 29, false, 0},
        {"February 2009 days 10-20", 2009, 2, 10, 20, true, 11},
        {"February 2009 from the 2nd", 2009, 2, 2, 28, true, 27},
        {"February 2009 one day", 2009, 2, 28, 28, true, 1},
    };
    for (const Case& c : cases) {
        CQELLohnGehalt record;
        record.Abrechnungsjahr = c.jahr;
        record.Abrechnungsmonat = c.monat;
        record.Abrechnungsvontag = c.von;
        record.Abrechnungsbistag = c.bis;
        record.LStTage = 99;
        record.SVTage = 99;
        EXPECT_EQ(record.CalcSVLStTage(), c.ok) << c.name;
        EXPECT_EQ(record.GetLStTage(), c.tage) << c.name;
        EXPECT_EQ(record.GetSVTage(), c.tage) << c.name;
    }
}

TEST(CQELLohnGehalt, PeriodSettersRecomputeTheDaysWithTheNewValue) {
    CQELLohnGehalt record;
    EXPECT_EQ(record.GetAbrechnungsjahr(), 2018);
    EXPECT_EQ(record.GetLStTage(), 30);
    record.SetAbrechnungsjahr(2001);
    EXPECT_EQ(record.GetLStTage(), 0);
    record.SetAbrechnungsjahr(2009);
    EXPECT_EQ(record.GetLStTage(), 30);
    record.SetAbrechnungsmonat(2);  // days 1 to 31 do not fit February
    EXPECT_EQ(record.GetSVTage(), 0);
    record.SetAbrechnungsbistag(28);
    EXPECT_EQ(record.GetSVTage(), 30);
    record.SetAbrechnungsvontag(15);
    EXPECT_EQ(record.GetLStTage(), 14);
    EXPECT_EQ(record.GetAbrechnungsmonat(), 2);
    EXPECT_EQ(record.GetAbrechnungsvontag(), 15);
    EXPECT_EQ(record.GetAbrechnungsbistag(), 28);
}

TEST(CQELLohnGehalt, WageOverAnHourlyWageAsksFirst) {
    struct Case {
        const char* name;
        double stunden;     // hours before (the wage was computed from them when not 0)
        double lohn;        // wage before
        double neu;
        int answers;        // -1 no handler, 0 none expected, 1 Yes, 2 No
        bool result;
        double lohnDanach;
        double stundenDanach;
    };
    const Case cases[] = {
        {"no hours never asks", 0.0, 1500.0, 1800.0, 0, true, 1800.0, 0.0},
        {"same wage never asks", 100.0, 1500.0, 1500.0, 0, true, 1500.0, 0.0},
        {"no wage yet never asks", 100.0, 0.0, 1800.0, 0, true, 1800.0, 0.0},
        {"Yes overwrites and clears the hours", 100.0, 1500.0, 1800.0, 1, true, 1800.0, 0.0},
        {"No keeps everything", 100.0, 1500.0, 1800.0, 2, false, 1500.0, 100.0},
        {"no handler answers No", 100.0, 1500.0, 1800.0, -1, false, 1500.0, 100.0},
    };
    for (const Case& c : cases) {
        CQELLohnGehalt record;
        record.Stunden = c.stunden;
        record.StundenLohn = c.stunden != 0.0 ? 15.0 : 0.0;
        record.LohnGehalt = c.lohn;
        bool result = false;
        if (c.answers < 0) {
            result = record.SetLohnGehalt(c.neu);
        } else {
            ScriptedQuestions questions(c.answers == 0 ? std::vector<bool>{} : std::vector<bool>{c.answers == 1});
            result = record.SetLohnGehalt(c.neu);
            const std::vector<std::string> expected =
                c.answers == 0 ? std::vector<std::string>{} : std::vector<std::string>{kOverwriteHours};
            EXPECT_EQ(questions.asked(), expected) << c.name;
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(record.GetLohnGehalt(), c.lohnDanach) << c.name;
        EXPECT_EQ(record.GetStunden(), c.stundenDanach) << c.name;
        EXPECT_EQ(record.GetStundenLohn() == 0.0, c.stundenDanach == 0.0) << c.name;
    }
}

TEST(CQELLohnGehalt, WageFromHours) {
    CQELLohnGehalt record;
    EXPECT_DOUBLE_EQ(record.CalcLohnGehalt(37.5, 12.34), 462.75);
    EXPECT_DOUBLE_EQ(record.CalcLohnGehalt(2.5, 4.003), 10.01);  // 10.0075 to cents
    // Either factor 0 stores it and keeps the wage.
    EXPECT_DOUBLE_EQ(record.CalcLohnGehalt(0.0, 12.0), 10.01);
    EXPECT_EQ(record.GetStunden(), 0.0);
    EXPECT_EQ(record.GetStundenLohn(), 12.0);
    EXPECT_DOUBLE_EQ(record.CalcLohnGehalt(20.0, 0.0), 10.01);
    EXPECT_EQ(record.GetStunden(), 20.0);
}

TEST(CQELLohnGehalt, BadWeatherCompensation) {
    struct Case { double stunden, lohn, entschaedigung, rest; };
    const Case cases[] = {
        {10.0, 12.50, 75.00, 50.00},
        {7.0, 13.33, 56.00, 37.31},  // 60 % of the rate is rounded first: 7.998 -> 8.00
        {0.0, 12.50, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CQELLohnGehalt record;
        EXPECT_DOUBLE_EQ(record.CalcSWEntschaedigung(c.stunden, c.lohn), c.entschaedigung) << c.stunden;
        EXPECT_DOUBLE_EQ(record.GetSWEntschaedigung1(), c.entschaedigung) << c.stunden;
        EXPECT_NEAR(record.GetSWEntschaedigung2(), c.rest, 1e-9) << c.stunden;
        EXPECT_TRUE(record.HasSW());
        EXPECT_EQ(record.GetSWStunden(), c.stunden);
        EXPECT_EQ(record.GetSWStundenLohn(), c.lohn);
    }
}

TEST(CQELLohnGehalt, HoursTextTakesWholeNumbers) {
    struct Case { double stunden, lohn; const char* text; };
    const Case cases[] = {
        {40.0, 12.5, "40 Stunden zu 12 Stundenlohn"},
        {5.9, 7.0, "05 Stunden zu 07 Stundenlohn"},
        {160.0, 0.0, "160 Stunden zu 00 Stundenlohn"},
        {-3.7, 9.99, "-03 Stunden zu 09 Stundenlohn"},
        {1e12, std::nan(""), "2147483647 Stunden zu 00 Stundenlohn"},
    };
    for (const Case& c : cases) {
        CQELLohnGehalt record;
        record.SetStunden(c.stunden);
        record.SetStundenLohn(c.lohn);
        EXPECT_EQ(record.GetStundenLohnGehaltasString(), c.text);
    }
}

TEST(CQELLohnGehalt, ResetsKeepThePeriodAndTheDays) {
    CQELLohnGehalt record;
    record.SetAbrechnungsjahr(2009);
    record.SetAbrechnungsbistag(15);
    record.CalcLohnGehalt(10.0, 20.0);
    record.CalcSWEntschaedigung(4.0, 20.0);
    record.SetSchmutzzulage(12.0);

    CQELLohnGehalt swOnly = record;
    swOnly.InitSWEntschaedigungData();
    EXPECT_FALSE(swOnly.HasSW());
    EXPECT_EQ(swOnly.GetSWStunden() + swOnly.GetSWStundenLohn() + swOnly.GetSWEntschaedigung1() +
                  swOnly.GetSWEntschaedigung2(), 0.0);
    EXPECT_EQ(swOnly.GetLohnGehalt(), 200.0);

    record.InitLohnGehaltData();
    EXPECT_FALSE(record.HasSW());
    EXPECT_EQ(record.GetStunden(), 0.0);
    EXPECT_EQ(record.GetStundenLohn(), 0.0);
    EXPECT_EQ(record.GetLohnGehalt(), 0.0);
    EXPECT_EQ(record.GetSWEntschaedigung1(), 0.0);
    EXPECT_EQ(record.GetAbrechnungsjahr(), 2009);
    EXPECT_EQ(record.GetAbrechnungsbistag(), 15);
    EXPECT_EQ(record.GetLStTage(), 15);
    EXPECT_EQ(record.GetSchmutzzulage(), 12.0);
}
