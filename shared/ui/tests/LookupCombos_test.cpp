#include "shared/ui/LookupCombos.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/ui/CExComboBox.h"

namespace {

class SettingsOnly : public CalcEnvironment {
public:
    explicit SettingsOnly(int bundesland) { settings_.Bundesland = bundesland; }
    CalcSettings Settings() const override { return settings_; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int) const override { return std::nullopt; }

private:
    CalcSettings settings_;
};

CTarvCalc CalcIn(int year, int month, const CalcEnvironment* environment = nullptr) {
    CTarvCalc calc(environment);
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    return calc;
}

// A box as the pages set it up, with one row already in it.
struct ColumnBox {
    explicit ColumnBox(int columns) {
        box.SetColumns(columns, 0, 1);
        box.SetColumnWidths({30, 40, 280});
        box.AddItem({"alt", "alt", "alt"});
    }
    QStringList Row(int row) const {
        QStringList texts;
        for (int c = 0; c < 3; ++c) texts << box.GetColumnText(row, c);
        return texts;
    }
    CExComboBox box;
};

QStringList Texts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

int RowOfCode(const QComboBox& box, int code) { return box.findData(code); }

}  // namespace

TEST(FillSVSymbolCombo, AppendsTheSymbolsOfTheCalculatorsPeriod) {
    const struct {
        const char* name;
        int year, month;
        int code;  // a row to look at
        QStringList row;
    } cases[] = {
        {"2018", 2018, 1, 40, {"A1 ", "B", "Bauarbeiter"}},
        {"June 2003: N72", 2003, 6, 10, {"N72", "N72", "Geringfügig beschäftigt"}},
        {"May 2003: N62", 2003, 5, 10, {"N62", "N62", "Geringfügig beschäftigt"}},
        {"1999", 1999, 2, 100, {"A7x", "EP", "Lehrling 1. Lehrjahr pausch."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnBox boxed(3);
        CTarvCalc calc = CalcIn(c.year, c.month);
        FillSVSymbolCombo(boxed.box, calc);

        EXPECT_EQ(boxed.Row(0), QStringList({"alt", "alt", "alt"}));  // not emptied first
        EXPECT_EQ(boxed.box.currentIndex(), 0);
        std::vector<int> codes, expected;
        for (int i = 1; i < boxed.box.count(); ++i) codes.push_back(boxed.box.itemData(i).toInt());
        for (const auto& row : SvSymbolListe(calc.ParamZeitraum)) expected.push_back(row.code);
        EXPECT_EQ(codes, expected);
        EXPECT_EQ(boxed.Row(RowOfCode(boxed.box, c.code)), c.row);
    }
}

TEST(FillSVSymbolCombo, MovesTheCalculatorsSymbolToTheCodeOfItsPeriod) {
    const struct {
        int year, month, before, after;
    } cases[] = {
        {1997, 3, 10, 170}, {1997, 3, 51, 50}, {1998, 4, 10, 10}, {1998, 4, 51, 50},
        {1998, 7, 51, 51},  {2018, 1, 10, 10}, {1997, 3, 20, 20},
    };
    for (const auto& c : cases) {
        ColumnBox boxed(3);
        CTarvCalc calc = CalcIn(c.year, c.month);
        calc.SvSymbol = c.before;
        FillSVSymbolCombo(boxed.box, calc);
        EXPECT_EQ(calc.SvSymbol, c.after) << c.year << '/' << c.month << " code " << c.before;
    }
}

TEST(FillPendlerCombos, ReplaceTheRowsWithTheBandsOfThePeriod) {
    ColumnBox large(2);
    CTarvCalc calc = CalcIn(2018, 1);
    calc.Kilometer = 2;
    FillPendlerpauschaleCombo(large.box, 0, 1, calc);
    EXPECT_EQ(large.box.count(), 1);  // period 0: nothing happens
    EXPECT_EQ(calc.Kilometer, 2);

    FillPendlerpauschaleCombo(large.box, 201801, 1, calc);
    EXPECT_EQ(Texts(large.box), QStringList({"31,00", "123,00", "214,00", "306,00"}));
    EXPECT_EQ(large.box.GetColumnText(3, 1), "ab 60 km");
    EXPECT_EQ(large.box.currentIndex(), -1);
    EXPECT_EQ(calc.Kilometer, -1);

    ColumnBox small(2);
    FillPendlerpauschaleCombo(small.box, 200101, 0, calc);
    EXPECT_EQ(Texts(small.box), QStringList({"0", "440", "880", "1320"}));
    EXPECT_EQ(small.box.GetColumnText(0, 1), "0 - 20 km");

    ColumnBox phaseIn(2);
    FillPendlerEinschleifungCombo(phaseIn.box, 0);
    EXPECT_EQ(phaseIn.box.count(), 1);
    FillPendlerEinschleifungCombo(phaseIn.box, 201212);
    EXPECT_EQ(phaseIn.box.count(), 0);
    FillPendlerEinschleifungCombo(phaseIn.box, 201301);
    EXPECT_EQ(Texts(phaseIn.box), QStringList({"3/3", "2/3", "1/3"}));
    EXPECT_EQ(phaseIn.box.GetColumnText(1, 1), "8 - 10 Tage");
    EXPECT_EQ(phaseIn.box.currentIndex(), -1);
}

TEST(FillJahrCombo, ListsYearsNewestFirstAndSelectsThisYear) {
    const struct {
        const char* name;
        int first;
        bool clamp;
        QDate today;
        const char* selected;
        const char* bottom;
    } cases[] = {
        {"a year of the rules", 2002, false, QDate(2010, 5, 1), "2010", "2002"},
        {"after the last year of the rules", 2002, false, QDate(2025, 1, 1), "2018", "2002"},
        {"the first year", 2002, false, QDate(2002, 12, 31), "2002", "2002"},
        {"clamped to 2002", 1998, true, QDate(2010, 5, 1), "2010", "2002"},
        {"not clamped", 1998, false, QDate(1999, 5, 1), "1999", "1998"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox box;
        FillJahrCombo(box, c.first, 2018, c.clamp, c.today);
        EXPECT_EQ(box.itemText(0), "2018");
        EXPECT_EQ(box.itemText(box.count() - 1), c.bottom);
        EXPECT_EQ(box.currentText(), c.selected);
        EXPECT_EQ(box.currentData().toInt(), QString(c.selected).toInt());
    }
}

TEST(FillMonatCombo, ListsTheMonthsAndSelectsTodays) {
    QComboBox box;
    FillMonatCombo(box, QDate(2018, 3, 15));
    EXPECT_EQ(Texts(box), QStringList({"Jänner", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                                       "Oktober", "November", "Dezember"}));
    EXPECT_EQ(box.currentText(), "März");
    EXPECT_EQ(box.itemData(11).toInt(), 12);

    QComboBox undated;
    FillMonatCombo(undated, QDate());
    EXPECT_EQ(undated.currentIndex(), -1);
}

TEST(FillBundeslandCombo, SelectsTheSettingsStateAndGivesItToTheCalculator) {
    for (int state : {0, 4, 9}) {
        const SettingsOnly environment(state);
        CTarvCalc calc(&environment);
        calc.Bundesland = -5;
        QComboBox box;
        FillBundeslandCombo(box, calc);
        EXPECT_EQ(Texts(box), QStringList({"<freie DZ Eingabe>", "Vorarlberg", "Tirol", "Salzburg", "Kärnten",
                                           "Oberösterreich", "Niederösterreich", "Steiermark", "Burgenland", "Wien"}));
        EXPECT_EQ(box.currentIndex(), state);
        EXPECT_EQ(calc.Bundesland, state);
    }
}
