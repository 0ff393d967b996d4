#include "benefit_dialogs_lib/NebenkostenCalc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

struct Rates {
    double current, special;
};

Rates RatesOf(int year, int month, int code) {
    SetNebenkostenPeriod(year, month);
    g_NebenkostenCalc.SvSymbol = code;
    const double current = g_NebenkostenCalc.GetDGSVProzent(-1, true);
    return {current, g_NebenkostenCalc.GetDGSVSZProzent(true)};
}

// The settings the running program installs for every calculator without its own environment.
class ProgramEnvironment : public CalcEnvironment {
public:
    CalcSettings Settings() const override {
        CalcSettings settings;
        settings.Bundesland = 9;
        settings.DZ = "0,5";
        settings.Ueberteiler = 167;
        settings.Mehrteiler = 173;
        return settings;
    }
    std::optional<UserSvSymbol> FindUserSvSymbol(int) const override {
        UserSvSymbol own;
        own.DGSV = 11;
        own.DGSVSZ = 12;
        return own;
    }
};

}  // namespace

TEST(NebenkostenCalcTest, PeriodKeysAndConstants) {
    struct Case {
        const char* name;
        int year, month, key;
        double maxBase, db, ks, uBahnWeek;
    };
    const Case cases[] = {
        {"03/2004: the recalculation's split of 2004 never applies", 2004, 3, 200407, 3450, 4.5, 3, 0.72},
        {"2019", 2019, 5, 201901, 5220, 3.9, 3, 2},
        {"2026", 2026, 11, 202601, 6930, 3.7, 3, 2},
        {"2001 in schilling", 2001, 6, 200101, 44400, 4.5, 3, 10},
        {"2018", 2018, 3, 201801, 5130, 3.9, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNebenkostenPeriod(c.year, c.month);
        EXPECT_EQ(g_NebenkostenCalc.ParamZeitraum, c.key);
        EXPECT_DOUBLE_EQ(g_NebenkostenCalc.Hoechstbeitragsgrundlage, c.maxBase);
        EXPECT_DOUBLE_EQ(g_NebenkostenCalc.DBProzent, c.db);
        EXPECT_DOUBLE_EQ(g_NebenkostenCalc.KommStProzent, c.ks);
        EXPECT_DOUBLE_EQ(g_NebenkostenCalc.UBahnWoche, c.uBahnWeek);
        EXPECT_EQ(g_NebenkostenCalc.AdrId, -1);
    }
    for (int month = 1; month <= 12; ++month) {
        SetNebenkostenPeriod(2004, month);
        EXPECT_EQ(g_NebenkostenCalc.ParamZeitraum, 200407) << month;
    }
    // A year after the last the law is known for has no period, and its month is refused rather
    // than computed with another year's values.
    SetNebenkostenPeriod(2027, 5);
    EXPECT_EQ(g_NebenkostenCalc.ParamZeitraum, 0);
    EXPECT_EQ(g_NebenkostenCalc.CalcMonat(), CTarvCalc::kMonatOhneRegeln);
}

TEST(NebenkostenCalcTest, DzOnlyForTheNineStatesOfThePeriod) {
    SetNebenkostenPeriod(2027, 1);
    for (int state = 0; state <= 10; ++state) EXPECT_EQ(g_NebenkostenCalc.GetDZProzent(state), 0) << state;
    SetNebenkostenPeriod(2026, 1);
    EXPECT_EQ(g_NebenkostenCalc.GetDZProzent(0), 0);
    EXPECT_EQ(g_NebenkostenCalc.GetDZProzent(10), 0);
    EXPECT_DOUBLE_EQ(g_NebenkostenCalc.GetDZProzent(9), 0.36);
    EXPECT_DOUBLE_EQ(g_NebenkostenCalc.GetDZProzent(6), 0.33);
    SetNebenkostenPeriod(2018, 1);
    EXPECT_EQ(g_NebenkostenCalc.GetDZProzent(0), 0);
    EXPECT_EQ(g_NebenkostenCalc.GetDZProzent(10), 0);
    EXPECT_DOUBLE_EQ(g_NebenkostenCalc.GetDZProzent(9), 0.40);
    EXPECT_DOUBLE_EQ(g_NebenkostenCalc.GetDZProzent(1), 0.39);
}

TEST(NebenkostenCalcTest, EmployerPercentagesOfTellingRows) {
    // Code, then current pay / special payments in 1996, 2001, 2004, 2013 and 2018; -1: no such code.
    struct Row {
        int code;
        Rates rates[5];
    };
    constexpr double kHeavyWork = 1.7;  // night and heavy work from 2013
    // 2001, special payments: 23.3, the current 23.8 less the housing contribution of 0.5 that
    // special payments never carry, as in every other year.
    constexpr double kNightWork2001Special = 23.3;
    const Row rows[] = {
        {0, {{21.55, 21.05}, {21.65, 21.15}, {21.85, 21.35}, {21.83, 21.33}, {21.48, 20.98}}},
        {20, {{24.4, 23.9}, {21.8, 21.3}, {21.65, 21.15}, {21.7, 21.2}, {21.48, 20.98}}},
        {10, {{0, 0}, {17.8, 17.8}, {17.8, 17.8}, {17.8, 17.8}, {17.7, 17.7}}},
        {45, {{-1, -1}, {-1, -1}, {21.15, 0}, {21.2, 0}, {20.98, 0}}},
        {160,
         {{26.4, 25.9},
          {23.8, kNightWork2001Special},
          {23.65, 23.15},
          {23.7 + kHeavyWork, 23.2 + kHeavyWork},
          {23.18 + kHeavyWork, 22.68 + kHeavyWork}}},
        {200, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    const int years[] = {1996, 2001, 2004, 2013, 2018};
    for (const Row& row : rows) {
        for (int i = 0; i < 5; ++i) {
            if (row.rates[i].current < 0) continue;
            const Rates got = RatesOf(years[i], 1, row.code);
            EXPECT_NEAR(got.current, row.rates[i].current, 1e-9) << "code " << row.code << " in " << years[i];
            EXPECT_NEAR(got.special, row.rates[i].special, 1e-9) << "code " << row.code << " in " << years[i];
        }
    }
}

TEST(NebenkostenCalcTest, SymbolsTheProgramTreatsApart) {
    // 30, the old marginal-employment code, reads as 10 and stays 10.
    const Rates marginal = RatesOf(2018, 1, 10);
    const Rates old = RatesOf(2018, 1, 30);
    EXPECT_EQ(g_NebenkostenCalc.SvSymbol, 10);
    EXPECT_DOUBLE_EQ(old.current, marginal.current);
    EXPECT_DOUBLE_EQ(old.special, marginal.special);

    // The library knows no user symbols: their codes read the first row.
    for (const int code : {1001, 1050}) {
        const Rates user = RatesOf(2018, 1, code);
        EXPECT_DOUBLE_EQ(user.current, 21.48) << code;
        EXPECT_DOUBLE_EQ(user.special, 20.98) << code;
    }
    EXPECT_DOUBLE_EQ(RatesOf(2001, 1, 1001).current, 21.65);

    EXPECT_DOUBLE_EQ(RatesOf(1996, 1, 0).special, 21.05);
    for (const int year : {2004, 2010, 2018}) EXPECT_EQ(RatesOf(year, 1, 45).special, 0) << year;

    // The reset clears the bonus, so the bonus term never applies.
    g_NebenkostenCalc.PvBonus = 1;
    EXPECT_DOUBLE_EQ(RatesOf(2018, 1, 0).current, 21.48);
    EXPECT_EQ(g_NebenkostenCalc.PvBonus, 0);
}

TEST(NebenkostenCalcTest, TheProgramsSettingsDoNotReachIt) {
    const ProgramEnvironment program;
    CTarvCalc::SetDefaultEnvironment(&program);
    CTarvCalc programsCalc;
    programsCalc.SetAbrechnungsjahr(2018);
    programsCalc.SetAbrechnungsmonat(3);
    programsCalc.Reset();

    SetNebenkostenPeriod(2018, 3);
    g_NebenkostenCalc.SvSymbol = 1001;
    const double dz = g_NebenkostenCalc.GetDZProzent(0);
    const double user = g_NebenkostenCalc.GetDGSVProzent(-1, true);
    const int overtime = g_NebenkostenCalc.Ueberstundenteiler;
    const int additional = g_NebenkostenCalc.Mehrstundenteiler;
    // The program's own calculator does take them: the setup is real.
    const double programsDz = programsCalc.GetDZProzent(0);
    CTarvCalc::SetDefaultEnvironment(nullptr);

    EXPECT_DOUBLE_EQ(programsDz, 0.5);
    EXPECT_EQ(programsCalc.Ueberstundenteiler, 167);
    EXPECT_EQ(dz, 0);
    EXPECT_EQ(overtime, 0);
    EXPECT_EQ(additional, 0);
    EXPECT_DOUBLE_EQ(user, 21.48);
}
