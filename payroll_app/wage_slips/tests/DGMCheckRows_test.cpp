/*
 * Checks the recalculation of wage slips from its parts up to the run over an employer. First come
 * the day count of a period, the filter that decides which differences are listed, and the tax on
 * other payments; then a single slip, parsed from a built record line, is compared with a direct
 * engine call. The last test runs a small list of slips through the employer selection. Expected
 * values are worked out by hand or in whole numbers, so they do not repeat the floating-point path
 * under test.
 */
#include "payroll_app/wage_slips/DGMCheckRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"
#include "tax_engine/Ranvold.h"

namespace {

constexpr double kCent = 0.005;

TEST(CalcLStTageZeitraum, CountsThirtyDaysForEveryWholeMonth) {
    struct Case {
        const char* name;
        int year, m1, d1, m2, d2;
        int days;
    };
    // A whole month counts 30 days whatever its length, a part of a month its real days: 10.02. to
    // 31.12.2010 is 19 days of February plus ten months of 30, or 319. The 28th ends February in
    // 2010 but not in 2012, hence 30 and 28. A month outside 1 to 12, a day 0 or a reversed period
    // gives 0, whereas a day past the end of the month is still counted.
    const Case cases[] = {
        {"whole year", 2010, 1, 1, 12, 31, 360},
        {"15.03. to 31.03.", 2010, 3, 15, 3, 31, 17},
        {"February of a non-leap year", 2010, 2, 1, 2, 28, 30},
        {"February of a leap year up to the 28th", 2012, 2, 1, 2, 28, 28},
        {"10.02. to 31.12. of a non-leap year", 2010, 2, 10, 12, 31, 319},
        {"01.07. to 15.09.", 2010, 7, 1, 9, 15, 75},
        {"start month 00", 2010, 0, 1, 12, 31, 0},
        {"end month 13", 2010, 1, 1, 13, 31, 0},
        {"start month 13", 2010, 13, 1, 13, 31, 0},
        {"start day 0", 2010, 1, 0, 12, 31, 0},
        {"end day 0", 2010, 1, 1, 12, 0, 0},
        {"ends before it starts", 2010, 5, 20, 5, 10, 0},
        {"day beyond the month", 2010, 2, 31, 2, 31, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CalcLStTageZeitraum(c.year, c.m1, c.d1, c.m2, c.d2), c.days) << c.name;
}

TEST(DGMCheckRows, FilterListsDifferencesFromTheTolerance) {
    struct Case {
        const char* name;
        double difference;
        DGMCheckOptions options;
        bool listed;
    };
    // The values are the tolerance, then whether underpayments and whether overpayments are
    // wanted. A positive difference is an underpayment: the recomputed tax is higher than the tax
    // withheld.
    const DGMCheckOptions under{1.0, true, false};
    const DGMCheckOptions over{1.0, false, true};
    const DGMCheckOptions both{1.0, true, true};
    // The tolerance itself still counts as a difference to list. A difference of zero belongs to
    // neither side, so with tolerance 0 it is listed when both kinds are wanted and not for
    // underpayments alone.
    const Case cases[] = {
        {"12.40 with Unterzahlung", 12.40, under, true},
        {"-12.40 with Unterzahlung", -12.40, under, false},
        {"12.40 with Überzahlungen", 12.40, over, false},
        {"-12.40 with Überzahlungen", -12.40, over, true},
        {"0.50 with Unterzahlung", 0.50, under, false},
        {"0.50 with Überzahlungen", 0.50, over, false},
        {"0.50 with both", 0.50, both, false},
        {"-0.50 with both", -0.50, both, false},
        {"exactly the tolerance", 1.0, under, true},
        {"exactly minus the tolerance", -1.0, over, true},
        {"0 with tolerance 0 and both", 0.0, {0.0, true, true}, true},
        {"0 with tolerance 0 and Unterzahlung", 0.0, {0.0, true, false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDGMCheckListed(c.difference, c.options), c.listed) << c.name;
}

DGMLSatz Slip(const RecordBuilder& builder) {
    DGMLSatz satz;
    // 65537 is 65536 + 1: employer 1, slip 1. EXPECT_TRUE is used because the ASSERT macros cannot
    // stand in a function that returns a value.
    EXPECT_TRUE(satz.SetSatz(2003, 65537, builder.line()));
    return satz;
}

RecordBuilder SlipOf(int year, double kz245, double kz260, double kz220, double kz225) {
    // This 2003 is the one handed to SetSatz and stays the same whatever year the slip is for,
    // which is set apart from it as Jahr. The period is the whole year; a test changes a field by
    // setting it again on the returned builder.
    RecordBuilder b(2003, 'L');
    b.text("Name", "Huber Anna").text("VersNr", "1234").text("GebDatum", "010170").text("Von", "0101");
    b.text("Bis", "3112").number("Jahr", year).amount("KZ245", kz245).amount("KZ260", kz260);
    b.amount("KZ220", kz220).amount("KZ225", kz225);
    return b;
}

// The allowance and exemption limit come from the engine's period: 620 and 1,680 in 2003, 620
// and 2,100 in 2015.
TEST(DGMCheckRows, TaxOnOtherPaymentsUsesTheEnginesPeriodValues) {
    struct Case {
        const char* name;
        int year;
        double kz220, kz225;
        double column9;
    };
    // In 2003, 6 % of 1,800 - 300 - 620 is 52.80 and 30 % of 1,800 - 1,680 is 36.00, so 36.00
    // counts. KZ 225 lowers the first base but not the second. In the last case 6 % of 4,000 - 720
    // - 620 is 159.60, well below 30 % of 1,900.
    const Case cases[] = {
        {"2003: 30 % of the excess is the smaller", 2003, 1800.00, 300.00, 36.0},
        {"2015: 30 % of the excess over 2,100", 2015, 2200.00, 380.00, 30.0},
        {"2015: not above the limit", 2015, 2000.00, 360.00, 0.0},
        {"2015: 6 % is the smaller", 2015, 4000.00, 720.00, 159.6},
    };
    // One pair of engine objects serves all cases, so values of 2003 left over in them would spoil
    // the rows of 2015.
    CQELBerechnung berechnung;
    CQELLohn lohn;
    for (const Case& c : cases) {
        const DGMCheckRow row =
            RecalcDGMSlip(Slip(SlipOf(c.year, 24000.00, 3456.78, c.kz220, c.kz225)), berechnung, lohn, {});
        EXPECT_NEAR(row.sonstigeBezuege, c.column9, kCent) << c.name;
        // KZ 260 holds the whole tax of the slip. What remains after the part on other payments is
        // the tax on current pay, which the recomputed tax is compared with.
        EXPECT_NEAR(row.laufend, 3456.78 - c.column9, kCent) << c.name;
    }
}

TEST(DGMCheckRows, RoundsTheTaxOnOtherPaymentsHalfUpToOneDecimal) {
    EXPECT_NEAR(DGMSonstigeBezuegeLSt(3000.00, 0.0, 620.0, 2100.0), 142.8, 1e-9);  // 6 % of 2,380
    EXPECT_NEAR(DGMSonstigeBezuegeLSt(2100.60, 0.0, 620.0, 2100.0), 0.2, 1e-9);    // 0.18 up
    EXPECT_NEAR(DGMSonstigeBezuegeLSt(2100.40, 0.0, 620.0, 2100.0), 0.1, 1e-9);    // 0.12 down
    EXPECT_NEAR(DGMSonstigeBezuegeLSt(2100.10, 0.0, 620.0, 2100.0), 0.0, 1e-9);    // 0.03 down
    // 700.00 lies above the limit of 600, so the 30 % side alone would give 30.00. The result is
    // zero because the 200.00 left after deducting 500.00 does not reach the allowance of 620.
    EXPECT_EQ(DGMSonstigeBezuegeLSt(700.00, 500.00, 620.0, 600.0), 0.0);           // allowance not reached
}

// Every cent of the payments within the sixth from 2,500.00 to 2,699.99 (KZ 220, no SV): the
// 6 % of what lies above the tax-free 620, at most 30 % of what lies above the threshold of
// 2,100, to the tenth of the exact amount, worked out here in hundredths of a cent.
TEST(DGMCheckRows, TaxOnOtherPaymentsToTheTenthOfTheExactAmount) {
    int wrong = 0;
    for (long long kz220 = 250000; kz220 < 270000; ++kz220) {
        const long long sixPercent = (kz220 - 62000) * 6;   // 1/10,000
        const long long capped = (kz220 - 210000) * 30;     // 1/10,000
        // The two amounts meet at 2,470.00, so 6 % is the smaller one throughout this range: at
        // 2,500.00 it is 112.80 against 120.00.
        const long long tax = std::min(sixPercent, capped);
        // A tenth is 1,000 of these units, so adding 500 before the division rounds halves up. At
        // 2,502.50 the tax is exactly 112.95, or 1,129,500 units, which gives 1,130 tenths.
        const long long tenths = (tax + 500) / 1000;
        const double computed = DGMSonstigeBezuegeLSt(static_cast<double>(kz220) / 100, 0.0, 620.0, 2100.0);
        // The second condition demands that the result itself lies on a tenth; the first alone
        // would accept an unrounded amount close to it.
        if (std::llround(computed * 10) != tenths || std::abs(computed * 10 - static_cast<double>(tenths)) > 1e-6) {
            if (++wrong <= 3) ADD_FAILURE() << kz220 << " cents: " << computed << ", exact " << tenths << " tenths";
        }
    }
    EXPECT_EQ(wrong, 0) << "of 20000";
}

TEST(DGMCheckRows, OneRowAgreesWithADirectEngineCall) {
    RecordBuilder builder = SlipOf(2015, 31000.00, 5200.00, 4000.00, 720.00);
    // Setting Von and Bis again replaces the whole year by 15 February to 30 September, so the row
    // has to handle a broken first month.
    builder.text("Von", "1502").text("Bis", "3009").flag("AEAB", true);
    builder.amount("Freibetrag105", 100.00).amount("Freibetrag63", 240.00).amount("KirchenOEGB", 180.50);
    builder.amount("Freibetrag35", 90.00);
    const DGMLSatz satz = Slip(builder);
    CQELBerechnung berechnung;
    CQELLohn lohn;
    const DGMCheckRow row = RecalcDGMSlip(satz, berechnung, lohn, {});

    EXPECT_EQ(row.versNr, "1234010170");
    EXPECT_EQ(row.name, "Huber Anna");
    EXPECT_TRUE(row.av);
    EXPECT_EQ(row.vonTag, 15);
    EXPECT_EQ(row.vonMonat, 2);
    EXPECT_EQ(row.bisTag, 30);
    EXPECT_EQ(row.bisMonat, 9);
    // 14 days from 15 to 28 February, 30 for September and 30 for each of the six months from
    // March to August make 224.
    EXPECT_EQ(row.lstTage, 14 + 30 + 6 * 30);
    EXPECT_NEAR(row.bemessung, 31000.00 - 100.00 - 240.00 - 180.50 - 90.00, kCent);
    EXPECT_NEAR(row.kz260, 5200.00, kCent);
    // The month passed is the one in which the period ends, and the days and the base come from
    // the row, so this compares the engine call alone; both were checked above.
    const double direct = QELGetLohnsteuer(2015, 9, static_cast<short>(row.lstTage), row.bemessung, 1, 0, 0, 0);
    // Rules out that the next comparison holds merely because both taxes are zero.
    EXPECT_GT(direct, 0.0);
    EXPECT_NEAR(row.neu, direct, kCent);
    EXPECT_NEAR(row.differenz, row.neu - row.laufend, kCent);
}

TEST(DGMCheckRows, AnEmployerRunWalksOnlyItsOwnSlipsInListOrder) {
    CDGMIO io;
    io.m_ISaetze.resize(2);
    io.m_ISaetze[0].m_nNummer = 65536;
    io.m_ISaetze[1].m_nNummer = 131072;
    // The number divided by 65536 is the employer, the remainder the slip: 131073 is slip 1 of
    // employer 2. The slips of both employers alternate, so the run has to pick by number and
    // cannot take a block of neighbours.
    for (const auto& [name, number] : {std::pair{"Berger", 131073}, std::pair{"Huber", 65537},
                                       std::pair{"Maier", 131074}, std::pair{"Zach", 65538}}) {
        DGMLSatz satz;
        satz.SetSatz(2003, number, SlipOf(2015, 20000.00, 3000.00, 0.0, 0.0).text("Name", name).line());
        io.m_LSaetze.push_back(satz);
    }
    // Tolerance 0 with both kinds lists every difference, zero included, so the row count depends
    // on the choice of employer alone.
    const DGMCheckOptions all{0.0, true, true};
    const std::vector<DGMCheckRow> rows = RecalcDGMEmployer(io, 2, all);
    // ASSERT_EQ stops the test here, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Berger");
    EXPECT_EQ(rows[1].name, "Maier");
    EXPECT_TRUE(RecalcDGMEmployer(io, 3, all).empty());
    // Slips ahead of any employer have employer part 0, which names no employer.
    io.m_LSaetze[0].m_nNummer = 1;
    EXPECT_TRUE(RecalcDGMEmployer(io, 0, all).empty());
}

}  // namespace
