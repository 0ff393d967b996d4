#include "tax_engine/CQELUeberstunden.h"

#include <gtest/gtest.h>

#include "tax_engine/CQELMehrstunden.h"
#include "tax_engine/CQELUeberstundenpauschale.h"

TEST(CQELUeberstunden, BandAmounts) {
    struct Case { const char* name; double grundlohn, prozent, stunden, betrag; };
    const Case cases[] = {
        {"time and a half", 20.00, 50.0, 3.0, 90.00},
        {"double time", 20.00, 100.0, 2.5, 100.00},
        {"no surcharge", 15.00, 0.0, 4.0, 60.00},
        {"-100 % gives nothing", 20.00, -100.0, 3.0, 0.0},
        {"rounded to cents", 13.333, 100.0, 1.5, 40.00},  // 39.999
        {"no hours", 20.00, 50.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Each band with its own percentage and hours; the other bands stay empty.
        for (int band = 0; band < 4; ++band) {
            CQELUeberstunden record;
            record.SetGrundlohn(c.grundlohn);
            record.SetProzentLStFrei2(0.0);
            record.SetProzentLStFrei1_1(0.0);
            double* prozent[] = {&record.ProzentLStFrei2, &record.ProzentLStFrei1_1, &record.ProzentLStFrei1_2,
                                 &record.ProzentLStPflicht};
            double* stunden[] = {&record.StundenLStFrei2, &record.StundenLStFrei1_1, &record.StundenLStFrei1_2,
                                 &record.StundenLStPflicht};
            *prozent[band] = c.prozent;
            *stunden[band] = c.stunden;
            record.CalcUeberstunden();
            const double betraege[] = {record.GetBetragLStFrei2(), record.GetBetragLStFrei1_1(),
                                       record.GetBetragLStFrei1_2(), record.GetBetragLStPflicht()};
            for (int other = 0; other < 4; ++other) {
                EXPECT_DOUBLE_EQ(betraege[other], other == band ? c.betrag : 0.0) << c.name << ", band " << band;
            }
            EXPECT_DOUBLE_EQ(record.GetBruttoBetrag(), c.betrag) << c.name << ", band " << band;
        }
    }
}

TEST(CQELUeberstunden, AdditionalHoursPriceTheirBandsAlike) {
    CQELMehrstunden record;
    record.InitMehrstundenData();
    record.SetGrundlohn(20.0);
    record.SetStundenLStFrei2(2.0);    // 50 %: 60.00
    record.SetStundenLStFrei1_1(1.0);  // 100 %: 40.00
    record.SetProzentLStFrei1_2(25.0);
    record.SetStundenLStFrei1_2(4.0);  // 100.00
    record.SetStundenLStPflicht(1.0);  // 0 %: 20.00
    record.CalcMehrstunden();
    EXPECT_DOUBLE_EQ(record.GetBetragLStFrei2(), 60.0);
    EXPECT_DOUBLE_EQ(record.GetBetragLStFrei1_1(), 40.0);
    EXPECT_DOUBLE_EQ(record.GetBetragLStFrei1_2(), 100.0);
    EXPECT_DOUBLE_EQ(record.GetBetragLStPflicht(), 20.0);
    EXPECT_DOUBLE_EQ(record.GetBruttoBetrag(), 220.0);
}

TEST(CQELUeberstunden, ConstructionAndResetValues) {
    CQELMehrstunden mehr;
    EXPECT_EQ(mehr.GetProzentLStFrei2(), 0.0);
    EXPECT_EQ(mehr.GetProzentLStFrei1_1(), 0.0);
    mehr.SetTeiler(false);
    mehr.SetTeiler(160.0);
    mehr.SetGrundlohn(true);
    mehr.SetGrundlohn(18.0);
    mehr.SetStundenLStPflicht(3.0);
    mehr.InitMehrstundenData();

    CQELUeberstunden ueber;
    ueber.SetLStfreiStunden(4.0);
    ueber.SetLStfreiBemessung50(30.0);
    ueber.SetLStfreiBemessung100(70.0);
    EXPECT_DOUBLE_EQ(ueber.GetLStfreiBemessung(), 100.0);
    ueber.SetProzentLStPflicht(25.0);
    ueber.InitUeberstundenData();

    const OvertimeBands* records[] = {&mehr, &ueber};
    for (const OvertimeBands* record : records) {
        EXPECT_TRUE(record->IsTeiler());
        EXPECT_FALSE(record->IsGrundlohn());
        EXPECT_EQ(record->GetTeiler(), 173.0);
        EXPECT_EQ(record->GetGrundlohn(), 0.0);
        EXPECT_EQ(record->GetProzentLStFrei2(), 50.0);
        EXPECT_EQ(record->GetProzentLStFrei1_1(), 100.0);
        EXPECT_EQ(record->GetProzentLStFrei1_2(), 0.0);
        EXPECT_EQ(record->GetProzentLStPflicht(), 0.0);
        EXPECT_EQ(record->GetStundenLStPflicht(), 0.0);
    }
    EXPECT_EQ(ueber.GetLStfreiStunden(), 0.0);
    EXPECT_EQ(ueber.GetLStfreiBemessung(), 0.0);
}

TEST(CQELUeberstunden, FlatRateOvertime) {
    CQELUeberstundenpauschale record;
    record.SetGrundlohn(20.0);
    record.SetStundenLStFrei2(10.0);
    record.SetUeberstundenpauschale(450.0);
    record.CalcUeberstundenpauschale();
    EXPECT_DOUBLE_EQ(record.GetBetragLStFrei2(), 300.0);
    EXPECT_DOUBLE_EQ(record.GetBruttoBetrag(), 450.0);

    record.SetTeiler(false);
    record.InitUeberstundenpauschaleData();
    EXPECT_TRUE(record.IsTeiler());
    EXPECT_EQ(record.GetTeiler(), 173.0);
    EXPECT_EQ(record.GetGrundlohn(), 0.0);
    EXPECT_EQ(record.GetStundenLStFrei2(), 0.0);
    EXPECT_EQ(record.GetBetragLStFrei2(), 0.0);
    EXPECT_DOUBLE_EQ(record.GetBruttoBetrag(), 450.0);
}
