/*
 * Checks the list of labelled rows that BuildBemessungRows makes from a calculator's results. Most
 * tests write the result fields of a CTarvCalc by hand, so a row can be traced to the numbers just
 * set, while the last three let the calculator compute the month and add the shown rows up again.
 * The finished list is flat: a header row opens a section and a row with an empty label closes it,
 * and the helpers cut sections out or find rows by their exact label, leading blanks included.
 * Amounts are read by column number, and a column can be without an amount, which is not the same
 * as zero.
 */
#include "payroll_app/payroll_input/BemessungRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/BonusYearCases.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"

namespace {

using Rows = std::vector<BemessungRow>;

// Half a cent, so a cell passes if it would round to the expected cent: an expected 543.60 accepts
// 543.604 but not 543.61.
constexpr double kCent = 0.005;

// A month whose results a test sets directly, as the calculator left them.
CTarvCalc Month(int year, int month) {
    // The fields set here are the period; ParamZeitraum holds it as one number, year * 100 +
    // month, so March 2018 becomes 201803. It has to agree with Jahr and Monat, so tests that need
    // another period pass it in here instead of changing the year afterwards.
    CTarvCalc c;
    c.Jahr = year;
    c.Monat = month;
    c.ParamZeitraum = year * 100 + month;
    return c;
}

// Current pay of 3,000.00 and nothing else (the figures of March 2018).
CTarvCalc CurrentPayOnly(int year, int month) {
    CTarvCalc c = Month(year, month);
    c.Bezug = c.Bruttobezug = 3000;
    // The figures fit together: 3000 less the social insurance of 543.60 is the tax base of
    // 2456.40. Tests that add further payments overwrite or extend these fields and rely on the
    // rest staying as it is, for example the tax of 441.64.
    c.SVBemessungLfd = 3000;
    c.SVLfd = 543.60;
    c.LStBemessung = 2456.40;
    c.LSt = 441.64;
    return c;
}

// Keeps order, repeats and the empty labels of the closing rows, so comparing the result with a
// list checks the section breaks as well.
std::vector<std::string> Labels(const Rows& rows) {
    std::vector<std::string> labels;
    for (const BemessungRow& row : rows) labels.push_back(row.label);
    return labels;
}

bool Has(const Rows& rows, const std::string& label) {
    return std::any_of(rows.begin(), rows.end(), [&](const BemessungRow& r) { return r.label == label; });
}

// The row with the label; a missing row fails the test.
const BemessungRow& Row(const Rows& rows, const std::string& label) {
    // A static empty row, because the function returns a reference and needs something that
    // outlives the call when nothing is found. ADD_FAILURE does not stop the test, so the caller
    // goes on with this row. On success the reference points into the passed list, so a temporary
    // list may be used only within the same full expression.
    static const BemessungRow none;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const BemessungRow& r) { return r.label == label; });
    if (it == rows.end()) {
        ADD_FAILURE() << "no row " << label;
        return none;
    }
    return *it;
}

// The rows of the section under the header, up to the empty row that ends it.
Rows Section(const Rows& rows, const std::string& header) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const BemessungRow& r) { return r.header && r.label == header; });
    // A missing section gives an empty list, so a test that calls back() on the result has to rule
    // that out first. The header flag is part of the search because a plain row could carry the
    // same text. Header and closing row are left out, and the rows are copied, which makes it fine
    // to pass a temporary list.
    if (it == rows.end()) return {};
    const auto end = std::find_if(it + 1, rows.end(), [](const BemessungRow& r) { return r.label.empty(); });
    return Rows(it + 1, end);
}

void ExpectAmount(const BemessungRow& row, int column, double expected) {
    // Needed before the dereference on the next line. ASSERT leaves this helper but not the
    // calling test, so the checks after it still run.
    ASSERT_TRUE(row.amount(column).has_value()) << row.label << ", column " << column;
    EXPECT_NEAR(*row.amount(column), expected, kCent) << row.label << ", column " << column;
}

}  // namespace

// Gross pay or an interruption makes a month count as calculated. Benefits in kind of 200 with a
// Bezug of 0 do not, and an interruption counts even when there is no pay at all.
TEST(IsCalculationPresent, AGrossPayOrAnInterruption) {
    struct Case {
        const char* name;
        double bezug;
        double sachbezug;
        std::uint8_t unterbrechung;
        bool present;
    };
    const Case cases[] = {
        {"nothing entered", 0, 0, 0, false},
        {"a pay", 1500, 0, 0, true},
        {"benefits in kind alone are no gross pay", 0, 200, 0, false},
        {"an interruption without pay", 0, 0, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = Month(2018, 3);
        c.Bezug = k.bezug;
        c.SachbezugGesamt = k.sachbezug;
        c.Unterbrechung = k.unterbrechung;
        EXPECT_EQ(IsCalculationPresent(c), k.present);
    }
}

// A period without results gives no rows at all, not even headers or closing empty rows.
TEST(BemessungRows, NoResultsNoRows) { EXPECT_TRUE(BuildBemessungRows(Month(2018, 3)).empty()); }

TEST(BemessungRows, CurrentPayOnlyShowsSocialInsuranceAndCurrentWageTax) {
    const Rows rows = BuildBemessungRows(CurrentPayOnly(2018, 3));
    const std::vector<std::string> expected = {
        "Sozialversicherung", "Bezug", "", "Lohnsteuer laufender Bezug", "Bezug", "  - Sozialversicherung lfd.", "",
    };
    // Fatal, because the checks below address the rows by index: rows[3] is the wage tax header
    // only while the first section has exactly its header, one row and the empty row.
    ASSERT_EQ(Labels(rows), expected);

    EXPECT_TRUE(rows[0].header);
    // The four headings belong to columns 2 to 5: "Bem. lfd" stands over column 2, where the 3000
    // is expected, and "SV lfd" over column 3 with the 543.60.
    EXPECT_EQ(rows[0].headings, (std::array<std::string, 4>{"Bem. lfd", "SV lfd", "Bem. SZ", "SV SZ"}));
    EXPECT_EQ(rows[3].headings, (std::array<std::string, 4>{" ", " ", "Bemessung", "LSt"}));
    ExpectAmount(rows[1], 2, 3000);
    ExpectAmount(rows[1], 3, 543.60);
    // Without a special payment the cell is empty rather than 0.
    EXPECT_FALSE(rows[1].amount(4));
    ExpectAmount(rows[4], 3, 3000);
    ExpectAmount(rows[5], 3, 543.60);
    // The last row of the section carries two things: its own deduction in column 3, and the base
    // and tax of the whole section in columns 4 and 5. Other tests rely on this when they read the
    // base from the last row.
    ExpectAmount(rows[5], 4, 2456.40);
    ExpectAmount(rows[5], 5, 441.64);
}

TEST(BemessungRows, SectionsFollowInTheirOrder) {
    // Gives each block a payment of its own so that all nine appear in one list. The amounts need
    // not form a plausible month, since nothing is calculated here; the fields go straight to the
    // rows.
    CTarvCalc c = CurrentPayOnly(2018, 6);
    c.SZVarTab001 = 3000;
    c.LStSZ = c.LStSZRegulaer = 142.80;
    c.LStSZBemRegulaer = 2380;
    c.VergleichBetrag = 8000;
    c.VergleichFixTeil = 7500;
    c.VergleichLSt = 450;
    c.GesAbfertigung2 = c.LStSZBemGesAbfertigung = 9000;
    c.LStSZGesAbfertigung = 540;
    c.FrwAbfertigung = 5000;
    c.FrwAbfertigungViertel = 5000;
    c.Jahresviertel = 9000;
    c.AbfertigungMonate = 3;
    c.JahreGesamt = 12;
    c.Jahrebisher = 4;
    c.LStSZBemAbfertigung = 5000;
    c.LStSZAbfertigung = 300;
    c.SZVarTab403 = c.LStSZBemPraemien = 400;
    c.LStSZPraemien = 24;
    c.Sozialplan = 6000;
    c.LStSZSozialplan = 300;
    const Rows rows = BuildBemessungRows(c);

    const std::vector<std::string> firsts = {
        "Sozialversicherung", "Lohnsteuer laufender Bezug", "Lohnsteuer Sonderzahlung",
        "Vergleichszahlung fester Steuersatz", "Gesetzliche Abfertigung", "Jahresviertel",
        "Dienstzeit beim Dienstgeber", "Verbesserungsvorschlag, Erfinderprämie", "Sozialplan § 67 (8) EStG",
    };
    std::vector<std::string> seen;
    // Picks out the listed labels in the order they occur and skips the rows between them. A block
    // that is missing, doubled or moved makes the two lists differ, while a new detail row inside
    // a block does not.
    for (const BemessungRow& row : rows) {
        if (std::find(firsts.begin(), firsts.end(), row.label) != firsts.end()) seen.push_back(row.label);
    }
    EXPECT_EQ(seen, firsts);
    // Years of service with this employer are the total less the earlier ones: 12 - 4 = 8. In the
    // next label the 3 of "3/12" is the value set in AbfertigungMonate.
    ExpectAmount(Row(rows, "Dienstzeit beim Dienstgeber"), 2, 8);
    ExpectAmount(Row(rows, "daher 3/12 des laufenden Bezugs"), 3, 9000);
    ExpectAmount(Row(rows, "Frw. Abfertigung § 67 (6) 1. u. 2. Satz"), 4, 5000);
    ExpectAmount(Row(rows, "Frw. Abfertigung § 67 (6) 1. u. 2. Satz"), 5, 300);
}

TEST(BemessungRows, OverhangRowsNameTheTwelfthWithBuak) {
    struct Case {
        const char* name;
        int buak;
        const char* added;
        const char* deducted;
    };
    const Case cases[] = {
        {"Buak member", 1, "  + Zwölftelüberhang", "  - Zwölftelüberhang"},
        {"no Buak", 0, "  + Sechstelüberhang", "  - Sechstelüberhang"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = CurrentPayOnly(2018, 6);
        c.Buak = k.buak;
        c.SZVarTab001 = 3000;
        c.UeberhangSZ = 500;
        c.UeberhangSZVarTab401 = 20.25;
        c.LStSZ = c.LStSZRegulaer = 100;
        c.LStSZBemRegulaer = 1666.67;
        const Rows rows = BuildBemessungRows(c);
        // The current-pay block adds both parts of the overhang, 500 + 20.25 = 520.25, while the
        // special payment block takes off just the 500. Looking inside the named section also
        // proves that each row stands in the right block.
        ExpectAmount(Row(Section(rows, "Lohnsteuer laufender Bezug"), k.added), 3, 520.25);
        ExpectAmount(Row(Section(rows, "Lohnsteuer Sonderzahlung"), k.deducted), 4, 500);
        // The other wording must not appear next to the right one; this is looked for in the whole
        // list, not in one section.
        const char* other = k.buak ? "  + Sechstelüberhang" : "  + Zwölftelüberhang";
        EXPECT_FALSE(Has(rows, other));
    }
}

TEST(BemessungRows, ECardFeeRowInNovemberFrom2005) {
    struct Case {
        const char* name;
        int year, month;
        bool row;
    };
    const Case cases[] = {
        {"November 2006", 2006, 11, true},
        {"October 2006", 2006, 10, false},
        {"November 2004, before the fee", 2004, 11, false},
        {"November 2005, the first", 2005, 11, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = CurrentPayOnly(k.year, k.month);
        // The fee is set in all four cases, so year and month alone decide whether the row
        // appears. October 2006 and November 2004 each miss one of the two conditions.
        c.eCardBetrag = 10;
        const Rows sv = Section(BuildBemessungRows(c), "Sozialversicherung");
        EXPECT_EQ(Has(sv, "Service Entgelt e-Card"), k.row);
        if (k.row) ExpectAmount(Row(sv, "Service Entgelt e-Card"), 3, 10);
    }
}

TEST(BemessungRows, StatutorySeveranceShowsTheMultiplierRateBelowSixPercent) {
    struct Case {
        const char* name;
        double base, tax;
        std::optional<std::string> rateLine;
    };
    // The rate is tax divided by base: 450 / 10000 is 4.50 %, and 153.69 / 3000 is 5.123 %,
    // written as 5.12. At 600 / 10000 the full 6 % is reached and the line is left out. With a
    // base of 0 there is no rate to form, so the line is missing even when a tax of 300 is
    // present.
    const Case cases[] = {
        {"taxed at 6 %", 10000, 600, std::nullopt},
        {"an effective 4.5 %", 10000, 450, "Berechnet n. Vervielfachermethode 4.50%"},
        {"an effective 5.123 %", 3000, 153.69, "Berechnet n. Vervielfachermethode 5.12%"},
        {"base 0, no tax", 0, 0, std::nullopt},
        {"base 0 with a tax", 0, 300, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = CurrentPayOnly(2018, 6);
        c.GesAbfertigung2 = 10000;
        c.LStSZBemGesAbfertigung = k.base;
        c.LStSZGesAbfertigung = k.tax;
        const Rows rows = BuildBemessungRows(c);
        // Uses an iterator instead of Row() because the rate line is recognised by its place
        // directly below this row.
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [](const BemessungRow& r) { return r.label == "Gesetzliche Abfertigung"; });
        ASSERT_NE(at, rows.end());
        ExpectAmount(*at, 4, k.base);
        ExpectAmount(*at, 5, k.tax);
        const bool hasNext = at + 1 != rows.end();
        if (k.rateLine) {
            ASSERT_TRUE(hasNext);
            EXPECT_EQ((at + 1)->label, *k.rateLine);
        } else {
            // rfind with start 0 tests the beginning of the label only. The end of the list is
            // allowed too, and asking for it first keeps at + 1 from being dereferenced there.
            EXPECT_TRUE(!hasNext || (at + 1)->label.rfind("Berechnet", 0) != 0);
        }
    }
}

TEST(BemessungRows, RatesAreWrittenWithAPointInAGermanLocale) {
    // The two rates reach their labels in different ways: 4.50 is worked out as 450 / 10000, while
    // 12.25 is set directly in Belastungsprozentsatz. Both have to keep the point where this
    // locale would write a comma.
    CTarvCalc c = CurrentPayOnly(2000, 6);
    c.GesAbfertigung2 = c.LStSZBemGesAbfertigung = 10000;
    c.LStSZGesAbfertigung = 450;
    c.BPKueent = 5000;
    c.LStSZKueent = 612.5;
    c.Belastungsprozentsatz = 12.25;
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to. If switching fails, the locale stays as it was, so leaving the test at
    // the next line needs no restoring.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    const Rows rows = BuildBemessungRows(c);
    // Restored before the checks, so the locale does not stay changed for the tests that follow in
    // the same process.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(Has(rows, "Berechnet n. Vervielfachermethode 4.50%"));
    EXPECT_TRUE(Has(rows, "Belastungsproz. § 67 (8) a EStG 12.25%"));
}

TEST(BemessungRows, PensionSettlementOf2001ShowsItsTaxFreeQuarterWithCurrentPay) {
    struct Case {
        const char* name;
        int year;
        std::vector<std::string> settlementRows;
    };
    const std::vector<std::string> quarterRows = {
        "   Pensionabfindung gesamt", "  - SV für Pensionsabfindung", "   Bemessungsgrundlage 1/4 steuerfrei",
        "   - Steuerfreies 1/4 der PA"};
    const Case cases[] = {
        {"2001", 2001, quarterRows},
        {"2002", 2002, {"  + Pensionsabfindung LSt. lfd."}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = CurrentPayOnly(k.year, 6);
        c.Pensionsabfindung = 40000;
        c.SVPensionsabfindung = 1000;
        // The settlement less its social insurance is 40000 - 1000 = 39000. In 2001 a quarter of
        // that, 9750, is free and 29250 is taxed; in 2002 the whole 39000 is taxed.
        c.PensionsabfindungTarif = k.year == 2001 ? 29250 : 39000;
        c.PensionsabfindungFrei = k.year == 2001 ? 9750 : 0;
        const Rows rows = BuildBemessungRows(c);
        const Rows current = Section(rows, "Lohnsteuer laufender Bezug");
        std::vector<std::string> settlement;
        for (const BemessungRow& row : current) {
            // The second search text is needed because one of the four rows of 2001 speaks of the
            // quarter without naming the settlement. Collecting the matches in order, rather than
            // asking for single labels, also catches extra rows.
            if (row.label.find("Pension") != std::string::npos || row.label.find("1/4") != std::string::npos) {
                settlement.push_back(row.label);
            }
        }
        EXPECT_EQ(settlement, k.settlementRows);
        // Taxed with current pay, the settlement has no section of its own.
        EXPECT_FALSE(Has(rows, "Pensionsabfindung § 67 (8) e EStG"));
    }

    // The month of 2001 once more, now for the amounts: the quarter's base is shown as 39000,
    // after social insurance, and the free part as 9750.
    CTarvCalc c = CurrentPayOnly(2001, 6);
    c.Pensionsabfindung = 40000;
    c.SVPensionsabfindung = 1000;
    c.PensionsabfindungTarif = 29250;
    c.PensionsabfindungFrei = 9750;
    const Rows current = Section(BuildBemessungRows(c), "Lohnsteuer laufender Bezug");
    ExpectAmount(Row(current, "   Pensionabfindung gesamt"), 3, 40000);
    ExpectAmount(Row(current, "   Bemessungsgrundlage 1/4 steuerfrei"), 3, 39000);
    ExpectAmount(Row(current, "   - Steuerfreies 1/4 der PA"), 3, 9750);
}

TEST(BemessungRows, CurrentWageTaxBaseTakesWhatTheTariffAddsToTheCalculatorsBase) {
    struct Case {
        const char* name;
        int year;
        int landarbeiter;
        double base;
    };
    // Base 2,000; premiums overhang 100, social plan 200, settlement 300, notice compensation 400,
    // voluntary severance 500 taxed with current pay; agricultural allowance 14.25.
    const Case cases[] = {
        {"2018", 2018, 0, 3500},
        {"2018, agricultural worker", 2018, 1, 3485.75},
        {"2000: the voluntary severance is taxed apart", 2000, 0, 3000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTarvCalc c = CurrentPayOnly(k.year, 6);
        c.LStBemessung = 2000;
        c.LStBemessungZusatz = 100;
        c.SozialplanTarif = 200;
        c.VergleichTarif = 300;
        c.KueentTarif = 400;
        c.FrwAbfertigungTarif = 500;
        c.Landarbeiter = k.landarbeiter;
        // Set in all cases, also where Landarbeiter is 0, so the flag and not the amount decides
        // whether it is deducted.
        c.LandarbeiterfreibetragAnteilig = 14.25;
        const Rows current = Section(BuildBemessungRows(c), "Lohnsteuer laufender Bezug");
        ASSERT_FALSE(current.empty());
        ExpectAmount(current.back(), 4, k.base);
        // The tax is shown as the calculator left it. Rebuilding the base for display does not
        // touch it.
        ExpectAmount(current.back(), 5, 441.64);
    }
}

// A negative figure in these cells appears as 0, each cell for itself: the severance base of -50
// becomes 0 while the tax of 6 beside it stays. The one-off payment has a tax of -1.2 and shows 0.
// In the tariff row the base is 0 because the 250 of severance, which has its own row, exceeds the
// 100 in LStSZBemTarif.
TEST(BemessungRows, MarkedCellsShowZeroForNegativeAmounts) {
    CTarvCalc c = CurrentPayOnly(2000, 6);
    c.GesAbfertigung2 = 100;
    c.LStSZBemGesAbfertigung = -50;
    c.LStSZGesAbfertigung = 6;
    c.LStSZ = 10;
    c.SZVarTab402 = 300;
    c.LStSZBemEinmaligSVFrei = 20;
    c.LStSZEinmaligSVFrei = -1.2;
    c.FrwAbfertigung = 1000;
    c.LStSZBemTarif = 100;
    c.FrwAbfertigungTarif = 250;
    c.LStSZTarif = 30;
    const Rows rows = BuildBemessungRows(c);
    ExpectAmount(Row(rows, "Gesetzliche Abfertigung"), 4, 0);
    ExpectAmount(Row(rows, "Gesetzliche Abfertigung"), 5, 6);
    ExpectAmount(Row(rows, "SZ einmalig (SV frei) Bemessung und LSt"), 5, 0);
    ExpectAmount(Row(rows, "Sonst. Bez. mit Tariflohnsteuer (z.B.UA/UE)"), 4, 0);
    ExpectAmount(Row(rows, "Frw. Abfertigung mit Tariflohnsteuer"), 4, 250);
}

TEST(BemessungRows, SocialPlanAndPensionSettlementLayout) {
    CTarvCalc c = CurrentPayOnly(2000, 6);
    c.Sozialplan = 10000;
    c.SozialplanViertel = 4000;
    c.SozialplanSechsProzent = 240;
    c.SozialplanTarif = 1000;
    c.LStSZSozialplan = 1240;
    c.Pensionsabfindung = 8000;
    c.PensionsabfindungViertel = 2000;
    c.PensionsabfindungSechsProzent = 120;
    c.SVPensionsabfindung = 500;
    c.PensionsabfindungTarif = 300;
    c.LStSZPensionsabfindung = 900;
    const Rows rows = BuildBemessungRows(c);
    const auto title = std::find_if(rows.begin(), rows.end(),
                                    [](const BemessungRow& r) { return r.label == "Sozialplan § 67 (8) EStG"; });
    // Also covers a missing title: find_if then returns the end, the distance is 0 and the test
    // stops before title + 7 is formed.
    ASSERT_GE(rows.end() - title, 7);
    const std::vector<std::string> expected = {
        "Sozialplan § 67 (8) EStG", "   Bemessung LSt. fester Steuersatz ", "   Bemessung LSt. 1/2 Tariflohnsteuer ",
        "", "Pensionsabfindung § 67 (8) e EStG", "   Bemessung LSt. fester Steuersatz ", "",
    };
    EXPECT_EQ(Labels(Rows(title, title + 7)), expected);
    const BemessungRow& halfTariff = *(title + 2);
    ExpectAmount(halfTariff, 2, 5000);
    ExpectAmount(halfTariff, 3, 1000);
    ExpectAmount(halfTariff, 4, 1000);
    ExpectAmount(halfTariff, 5, 1240);
    // The settlement's base and tax stand on the second row below its title.
    const BemessungRow& settlement = *(title + 6);
    // The amounts stand on a row with an empty label, which Section() would take for the end of
    // the block; that is why this test counts rows from the title. The base is 8000 - 500 - 300 =
    // 7200 and the tax 900 - 120 = 780, the 120 being 6 % of the 2000 in PensionsabfindungViertel.
    ExpectAmount(settlement, 4, 7200);
    ExpectAmount(settlement, 5, 780);
}

// A month the calculator computes: the rows of the current-pay section, each as shown to the
// cent and with the sign of its label, make up the base shown on its last row.
TEST(BemessungRows, CurrentPayRowsAddUpToTheBaseOfAComputedMonth) {
    CTarvCalc c = calc_test::MakeMonth(2018, 3, 0, &calc_test::Wien());
    calc_test::EnterOvertimeCommuterAndUBahn(c, 2);
    c.Gewerkschaft = 24.60;
    c.CalcMonat();
    ASSERT_GT(c.LSt, 0);

    const Rows rows = Section(BuildBemessungRows(c), "Lohnsteuer laufender Bezug");
    // Makes sure that the month really contains an addition and several kinds of deduction;
    // otherwise the sum below could agree without testing much.
    for (const char* label : {"  + Sachbezug", "  - Pendlerpauschale", "  - Gewerkschaftsbeitrag",
                              "  - Sozialversicherung lfd.", "  - Lohnsteuerfrei lt. § 68 (2)"}) {
        EXPECT_TRUE(Has(rows, label)) << label;
    }
    double sum = 0;
    for (const BemessungRow& row : rows) {
        const double amount = RoundValue(row.amount(3).value_or(0), 2);
        // The prefix must stand at the very start of the label. Rows with a plus sign and the pay
        // row, which has no sign, are both added.
        sum += row.label.find("  - ") == 0 ? -amount : amount;
    }
    ASSERT_FALSE(rows.empty());
    const double base = RoundValue(rows.back().amount(4).value_or(0), 2);
    EXPECT_NEAR(base, RoundValue(c.LStBemessung, 2), kCent);
    // Rounding a row can move it by up to half a cent, and the errors may add up, so the tolerance
    // grows with the number of rows: one cent for each.
    EXPECT_NEAR(sum, base, 0.01 * static_cast<double>(rows.size()));
}

// A month with a tax-free bonus: the current-pay rows take the bonus's tax-free part off the pay,
// and the SV of a free profit share, which lowers no wage-tax base, stays out of them; the rows,
// each to the cent and with the sign of its label, make up the base shown on the last row.
TEST(BemessungRows, CurrentPayRowsOfABonusMonthAddUpToItsBase) {
    for (const calc_test::BonusYearCase& c : calc_test::kBonusYearCases) {
        SCOPED_TRACE(c.name);
        // Takes a copy of the first month, since the container returned by the call is gone after
        // this line.
        const CTarvCalc m = calc_test::BonusYearMonths(c).front();
        ASSERT_GT(m.PraemieLStFreiGesamt, 0);
        const Rows rows = Section(BuildBemessungRows(m), "Lohnsteuer laufender Bezug");
        ASSERT_FALSE(rows.empty());
        // Whole cents, so the sum can be compared exactly. Unlike the test above, this one grants
        // no tolerance for rounding.
        long long sum = 0;
        for (const BemessungRow& row : rows) {
            const long long amount = calc_test::CentsOf(row.amount(3).value_or(0));
            sum += row.label.find("  - ") == 0 ? -amount : amount;
        }
        const long long base = calc_test::CentsOf(rows.back().amount(4).value_or(0));
        EXPECT_EQ(base, calc_test::CentsOf(m.LStBemessung));
        EXPECT_EQ(sum, base);
        EXPECT_EQ(calc_test::CentsOf(Row(rows, "  - Prämien lohnsteuerfrei").amount(3).value_or(0)),
                  calc_test::CentsOf(m.PraemieLStFreiGesamt));
    }
}

// From 2019 the current-pay block shows the tariff's tax, the Familienbonus Plus taken off it
// and the tax that is deducted; the base stays on the row it always had. The bonus of the month
// (EStG § 33 (3a)): a child under 18 in full, 166,68 from 2022 (125,00 before); a child from 18
// shared, half of 54,18 (2022-2023) or 58,34 (from 2024). Months before 2019 keep their rows.
TEST(BemessungRows, TheWageTaxOfCurrentPayShowsTheFamilienbonusTakenOff) {
    const struct {
        // For May 2026 the second child is over 18: 166.68 + 58.34 / 2 = 195.85. In January 2026
        // that child still counts as under 18, giving 166.68 + 83.34 = 250.02, and for 2019 it is
        // 125.00 + 62.50 = 187.50.
        int year, month;
        long long bonusCents;  // 0: no bonus rows
    } cases[] = {{2026, 5, 16668 + 5834 / 2}, {2026, 1, 16668 + 16668 / 2}, {2023, 5, 16668 + 16668 / 2},
                 {2019, 5, 12500 + 12500 / 2}, {2018, 5, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.year << "-" << k.month);
        CTarvCalc c = calc_test::MakeEmployeeMonth(k.year, k.month, 0, &calc_test::Wien());
        c.SetBezug(4000);
        c.Kinder = 2;
        c.FamilienbonusKindGeburt[0] = 201505;
        c.FamilienbonusKindProzent[0] = 100;
        c.FamilienbonusKindGeburt[1] = 200802;  // turns 18 in February 2026
        c.FamilienbonusKindProzent[1] = 50;
        c.CalcMonat();
        ASSERT_GT(c.LSt, 0);
        const Rows rows = Section(BuildBemessungRows(c), "Lohnsteuer laufender Bezug");
        ASSERT_FALSE(rows.empty());
        const long long tax = std::llround(c.LSt * 100);
        if (k.bonusCents == 0) {
            EXPECT_FALSE(Has(rows, "  - Familienbonus Plus"));
            // Before 2019 the last row holds the tax itself. A missing cell counts as -1 here and
            // below, which cannot pass for an amount because the tax was asserted to be positive.
            EXPECT_EQ(std::llround(rows.back().amount(5).value_or(-1) * 100), tax);
            continue;
        }
        // Must come before the index below: size() is unsigned, so subtracting 3 from a shorter
        // list would wrap round to a huge index.
        ASSERT_GE(rows.size(), 3u);
        const BemessungRow& base = rows[rows.size() - 3];
        EXPECT_EQ(std::llround(base.amount(4).value_or(-1) * 100), std::llround(c.LStBemessung * 100));
        // LSt is the tax after the bonus, so the tariff's tax on the base row is LSt plus the
        // bonus. The three last rows thus read as a subtraction: tax, bonus, remaining tax.
        EXPECT_EQ(std::llround(base.amount(5).value_or(-1) * 100), tax + k.bonusCents);
        EXPECT_EQ(rows[rows.size() - 2].label, "  - Familienbonus Plus");
        EXPECT_EQ(std::llround(rows[rows.size() - 2].amount(5).value_or(-1) * 100), k.bonusCents);
        EXPECT_EQ(rows.back().label, "Lohnsteuer nach Familienbonus Plus");
        EXPECT_EQ(std::llround(rows.back().amount(5).value_or(-1) * 100), tax);
    }
}
