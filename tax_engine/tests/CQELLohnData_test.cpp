#include "tax_engine/CQELLohnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "payroll_app/core/calc/CalcLegalTables.h"

namespace {

CQELLohnData makeOvertime(int jahr, int monat, double stundenLStFrei2, double mehrBetragLStFrei1_1) {
    CQELLohnData data;
    data.LohnGehalt.Abrechnungsjahr = jahr;
    data.LohnGehalt.Abrechnungsmonat = monat;
    data.Ueberstunden.StundenLStFrei2 = stundenLStFrei2;
    data.Mehrstunden.BetragLStFrei1_1 = mehrBetragLStFrei1_1;
    return data;
}

}  // namespace

TEST(CQELLohnData, TaxFreeOvertimeHoursUpToTheLimitOfThePeriod) {
    struct Case { const char* name; int jahr, monat; double stunden, mehrBetrag, frei; };
    const Case cases[] = {
        {"7 hours in 2008 capped at 5", 2008, 12, 7.0, 45.0, 5.0},
        {"7 hours in 2009 all free", 2009, 1, 7.0, 45.0, 7.0},
        {"12 hours in 2018 capped at 10", 2018, 6, 12.0, 45.0, 10.0},
        {"3 hours", 2005, 3, 3.0, 45.0, 3.0},
        {"no tax-free amount", 2009, 1, 7.0, 0.0, 0.0},
        {"a year before the tables", 1990, 1, 7.0, 45.0, 5.0},
    };
    for (const Case& c : cases) {
        CQELLohnData data = makeOvertime(c.jahr, c.monat, c.stunden, c.mehrBetrag);
        data.Ueberstunden.LStfreiBemessung50 = 30.0;
        data.Ueberstunden.LStfreiBemessung100 = 40.0;
        data.CalcUeberstunden();
        EXPECT_EQ(data.Ueberstunden.GetLStfreiStunden(), c.frei) << c.name;
        EXPECT_EQ(data.Ueberstunden.GetLStfreiBemessung(), 0.0) << c.name;
    }

    // Any of the four tax-free amounts counts, and they are summed with their signs.
    const auto frei = [](double ueberFrei2, double mehrFrei2, double mehrFrei1_2) {
        CQELLohnData data = makeOvertime(2010, 5, 4.0, 0.0);
        data.Ueberstunden.BetragLStFrei2 = ueberFrei2;
        data.Mehrstunden.BetragLStFrei2 = mehrFrei2;
        data.Mehrstunden.BetragLStFrei1_2 = mehrFrei1_2;
        data.CalcUeberstunden();
        return data.Ueberstunden.GetLStfreiStunden();
    };
    EXPECT_EQ(frei(60.0, 0.0, 0.0), 4.0);
    EXPECT_EQ(frei(0.0, 60.0, 0.0), 4.0);
    EXPECT_EQ(frei(0.0, 0.0, 60.0), 4.0);
    EXPECT_EQ(frei(60.0, -60.0, 0.0), 0.0);
}

// The engine's monthly limit is the payroll core's in every month.
TEST(CQELLohnData, TaxFreeOvertimeLimitAgreesWithThePayrollCoreInEveryMonth) {
    for (int jahr = calc_legal::kFirstRuleYear; jahr <= calc_legal::kLastRuleYear; ++jahr) {
        for (int monat = 1; monat <= 12; ++monat) {
            CQELLohnData data = makeOvertime(jahr, monat, 99.0, 45.0);
            data.CalcUeberstunden();
            const double core =
                calc_legal::ValueAt(calc_legal::kUeberstundenFreiAnzahl, calc_legal::RulePeriodOf(jahr, monat));
            EXPECT_EQ(data.Ueberstunden.GetLStfreiStunden(), core) << jahr << "/" << monat;
        }
    }
}

TEST(CQELLohnData, ConstructionValues) {
    CQELLohnData data;
    const auto& p = data.GetLohnParameter();
    struct Flag { const char* name; int value, expected; };
    const Flag flags[] = {
        {"Sozialversicherung", p.Sozialversicherung, 1}, {"KUpflichtig", p.KUpflichtig, 1},
        {"WFpflichtig", p.WFpflichtig, 1}, {"LKpflichtig", p.LKpflichtig, 1}, {"SWpflichtig", p.SWpflichtig, 1},
        {"IEpflichtig", p.IEpflichtig, 1}, {"NBpflichtig", p.NBpflichtig, 1}, {"Lohnsteuer", p.Lohnsteuer, 1},
        {"DB", p.DB, 1}, {"DZ", p.DZ, 1}, {"Kommunalsteuer", p.Kommunalsteuer, 1}, {"MVKasse", p.MVKasse, 1},
        {"UBahnsteuer", p.UBahnsteuer, 0}, {"AVAB", p.AVAB, 0}, {"Pensionsbezug", p.Pensionsbezug, 0},
        {"Bundesland", p.Bundesland, 0}, {"SVSatzSchluessel", p.SVSatzSchluessel, 0},
    };
    for (const Flag& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
    // The constructor brings both extra-hours records to the overtime surcharges.
    EXPECT_EQ(data.Mehrstunden.GetProzentLStFrei2(), 50.0);
    EXPECT_EQ(data.Mehrstunden.GetProzentLStFrei1_1(), 100.0);
    EXPECT_EQ(data.Ueberstunden.GetProzentLStFrei2(), 50.0);
    EXPECT_EQ(data.Ueberstundenpauschale.GetTeiler(), 173.0);
    EXPECT_EQ(data.Sachbezug.GetWohnungKategorie(), 1);
    EXPECT_EQ(data.LohnGehalt.GetLStTage(), 30);
}

TEST(CQELLohnData, SetLohnParameterKeepsTheFirstRateKeyAndTheChildren) {
    CQELLohnData data;
    data.AccessLohnParameter().SVSatzSchluessel = 2018;
    data.AccessLohnParameter().Kinder = 2;
    CQELLohnData::QELLohnParameter parameter;
    parameter.SVSatzSchluessel = 5;
    parameter.Kinder = 3;
    parameter.SVGruppe = "A1";
    parameter.LStFreibetragMonat = 50.0;
    parameter.Bundesland = 9;
    parameter.SVSatzSchluessel2 = 1;
    parameter.AVAB = 1;
    parameter.Pensionsbezug = 1;
    parameter.DZ = 0;
    parameter.UBahnsteuer = 1;
    data.SetLohnParameter(parameter);
    const auto& p = data.GetLohnParameter();
    EXPECT_EQ(p.SVSatzSchluessel, 2018);
    EXPECT_EQ(p.Kinder, 2);
    EXPECT_EQ(p.SVGruppe, "A1");
    EXPECT_EQ(p.LStFreibetragMonat, 50.0);
    EXPECT_EQ(p.Bundesland, 9);
    EXPECT_EQ(p.SVSatzSchluessel2, 1);
    EXPECT_EQ(p.AVAB, 1);
    EXPECT_EQ(p.Pensionsbezug, 1);
    EXPECT_EQ(p.DZ, 0);
    EXPECT_EQ(p.UBahnsteuer, 1);

    CQELLohnData::QELLohnParameter copy;
    copy = parameter;
    EXPECT_EQ(copy.SVSatzSchluessel, 5);
    EXPECT_EQ(copy.Kinder, 3);
}

TEST(CQELLohnData, InitQELBerechnungResetsOnlyItsRecords) {
    CQELLohnData data;
    data.LohnGehalt.SetAbrechnungsjahr(2010);
    data.LohnGehalt.CalcLohnGehalt(10.0, 20.0);
    data.Ueberstunden.SetStundenLStFrei2(4.0);
    data.Mehrstunden.SetProzentLStFrei2(25.0);
    data.Sachbezug.SetKfzSachbezug(300.0);
    data.LStSVpflichtig.AddItem(0, "Zulage", 10.0);
    data.LSt68SVpflichtig.AddItem(0, "Überstunden", 20.0);
    data.Ueberstundenpauschale.SetUeberstundenpauschale(100.0);
    data.Ueberstundenpauschale.SetGrundlohn(15.0);
    data.DGAbgaben.SetDBBemessung(1000.0);
    data.LohnBerechnung.SetBttoLohnGehalt(2000.0);
    data.AccessLohnParameter().Bundesland = 4;

    data.InitQELBerechnung();
    EXPECT_EQ(data.LohnGehalt.GetLohnGehalt(), 0.0);
    EXPECT_EQ(data.LohnGehalt.GetAbrechnungsjahr(), 2010);
    EXPECT_EQ(data.Ueberstunden.GetStundenLStFrei2(), 0.0);
    EXPECT_EQ(data.Mehrstunden.GetProzentLStFrei2(), 50.0);
    EXPECT_EQ(data.Sachbezug.GetKfzSachbezug(), 0.0);
    EXPECT_TRUE(data.LStSVpflichtig.GetContainer().empty());
    EXPECT_EQ(data.LSt68SVpflichtig.GetGesamt(), 20.0);
    EXPECT_EQ(data.Ueberstundenpauschale.GetGrundlohn(), 15.0);
    EXPECT_EQ(data.DGAbgaben.GetDBBemessung(), 1000.0);
    EXPECT_EQ(data.LohnBerechnung.GetBttoLohnGehalt(), 2000.0);
    EXPECT_EQ(data.GetLohnParameter().Bundesland, 4);
}

TEST(CQELLohnData, CopiesOwnTheirLines) {
    CQELLohnData data;
    data.GetSonstigeAbzuege().AddItem(0, "Vorschuss", 100.0);
    data.GetSachbezug().AddItem(0, "Essen", 40.0);
    CQELLohnData copy(data);
    copy.GetSonstigeAbzuege().RemoveItem(1);
    copy.GetSachbezug().ReplaceItem(1, "Essen", 55.0);
    EXPECT_EQ(data.GetSonstigeAbzuege().GetGesamt(), 100.0);
    EXPECT_EQ(data.GetSachbezug().GetGesamt(), 40.0);
    data = copy;
    EXPECT_TRUE(data.GetSonstigeAbzuege().GetContainer().empty());
    EXPECT_EQ(data.GetSachbezug().GetGesamt(), 55.0);
}
