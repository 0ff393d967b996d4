// When the staff-provision fund starts: the first month of an employment is free as a natural
// month, a re-entry within twelve months of the last employment with the firm pays from the first
// day; the proposed date, and the contribution of the first two months worked out here in whole
// cents from the pay, the days and the rate 1.53 %, against the calculator.

#include "payroll_app/core/calc/BvBeginn.h"

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "shared/NumericHelpers.h"

using calc_legal::BvDate;
using calc_legal::BvDateOf;
using calc_legal::BvDateText;
using calc_legal::ProposeBvBeginn;

namespace {

constexpr long long kPayCents = 300000;  // a salaried month's pay
constexpr int kBvBp = 153;

// The contribution of a month whose pay is liable from day `from` (1: all month; 0: not at all):
// an SV month counts 30 days, a part of it its calendar days.
long long BvCents(long long payCents, int year, int month, int from) {
    if (from == 0) return 0;
    const int last = DaysOfMonth(month, year);
    const long long days = from == 1 ? 30 : last - from + 1;
    return exact::Cents(exact::Euro(payCents) * exact::Q(days, 30) * exact::Q(kBvBp, 10000));
}

// The day of a month the fund is due from: 1 when due before it, 0 when due only after it.
int DueDayIn(const BvDate& due, int year, int month) {
    const int key = year * 100 + month;
    const int dueMonth = due.year * 100 + due.month;
    if (dueMonth < key) return 1;
    return dueMonth == key ? due.day : 0;
}

// The month of the calculator with the fund due from `due`; the first month from the entry day.
long long CalculatedBv(const BvDate& entry, const BvDate& due, int year, int month, long long payCents) {
    CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month, 0);
    calc.eCardAnzahl = 0;
    calc.MVKasse = 1;
    calc.MVAbJahr = due.year;
    calc.MVAbMonat = due.month;
    calc.MVAbTag = due.day;
    if (year == entry.year && month == entry.month) calc.SetAbrechnungsvontag(entry.day);
    calc.Bezug = static_cast<double>(payCents) / 100;
    calc.CalcMonat();
    return exact::CentsOf(calc.MVBeitrag);
}

TEST(BvBeginn, TheProposedStartAndTheFirstTwoMonthsContributions) {
    struct Case {
        const char* entry;
        const char* lastExit;  // "" none
        const char* due;       // the law's date
        bool reEntry;
    };
    const Case cases[] = {
        {"01.01.2026", "", "01.02.2026", false},
        {"07.01.2026", "", "07.02.2026", false},
        {"31.01.2026", "", "01.03.2026", false},
        // 11 months after the exit of 07.02.2025: from the first day.
        {"07.01.2026", "07.02.2025", "07.01.2026", true},
        // 13 months after the exit of 07.12.2024: a new first month.
        {"07.01.2026", "07.12.2024", "07.02.2026", false},
        // Twelve months to the day still count; a day more does not.
        {"07.01.2026", "07.01.2025", "07.01.2026", true},
        {"08.01.2026", "07.01.2025", "08.02.2026", false},
        {"30.01.2026", "", "01.03.2026", false},
        {"15.11.2026", "", "15.12.2026", false},
        {"31.12.2026", "", "31.01.2027", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " after " + c.lastExit);
        const BvDate entry = BvDateOf(c.entry);
        ASSERT_TRUE(entry.valid());
        const calc_legal::BvBeginnVorschlag proposal = ProposeBvBeginn(entry, BvDateOf(c.lastExit));
        EXPECT_EQ(BvDateText(proposal.ab), c.due);
        EXPECT_EQ(proposal.wiedereintritt, c.reEntry);
        EXPECT_NE(proposal.grund.find(c.reEntry ? "Wiedereintritt" : "Erster Monat BV-frei"), std::string::npos)
            << proposal.grund;
        if (entry.year != 2026 || entry.month != 1) continue;
        // January from the entry day with the pay of its days, February whole.
        const int januaryDays = entry.day == 1 ? 30 : 31 - entry.day + 1;
        const long long januaryPay = kPayCents * januaryDays / 30;
        const BvDate due = proposal.ab;
        const int januaryFrom = DueDayIn(due, 2026, 1) == 0 ? 0 : 1;  // due from the entry day at the earliest
        EXPECT_EQ(CalculatedBv(entry, due, 2026, 1, januaryPay), BvCents(januaryPay, 2026, 1, januaryFrom)) << "January";
        EXPECT_EQ(CalculatedBv(entry, due, 2026, 2, kPayCents), BvCents(kPayCents, 2026, 2, DueDayIn(due, 2026, 2)))
            << "February";
    }
}

// The law's figures of the entries by hand: January 2026 free, February from the 7th
// 22 of 30 days (3,000 x 22 / 30 x 1.53 % = 33.66), a re-entry pays January from the 7th
// (2,500 x 1.53 % = 38.25) and February whole (45.90).
TEST(BvBeginn, TheFiguresByHand) {
    const BvDate entry{2026, 1, 7};
    const BvDate fresh = ProposeBvBeginn(entry, {}).ab;
    EXPECT_EQ(CalculatedBv(entry, fresh, 2026, 1, 250000), 0);
    EXPECT_EQ(CalculatedBv(entry, fresh, 2026, 2, kPayCents), 3366);
    const BvDate again = ProposeBvBeginn(entry, {2025, 2, 7}).ab;
    EXPECT_EQ(CalculatedBv(entry, again, 2026, 1, 250000), 3825);
    EXPECT_EQ(CalculatedBv(entry, again, 2026, 2, kPayCents), 4590);
}

// An exit on or after the entry is no earlier employment; an invalid entry proposes nothing.
TEST(BvBeginn, NoEarlierEmploymentAndNoEntry) {
    EXPECT_EQ(BvDateText(ProposeBvBeginn({2026, 1, 7}, {2026, 1, 7}).ab), "07.02.2026");
    EXPECT_FALSE(ProposeBvBeginn({2026, 2, 30}, {}).ab.valid());
    EXPECT_FALSE(BvDateOf("31.02.2026").valid());
    EXPECT_FALSE(BvDateOf("").valid());
}

}  // namespace
