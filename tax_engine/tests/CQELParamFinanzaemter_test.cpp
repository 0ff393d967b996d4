#include "tax_engine/CQELParamFinanzaemter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/CalcLookupLists.h"
#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

// Exposes the list for tests that fill it without a file.
class OfficeTable : public CQELParamFinanzaemter {
public:
    explicit OfficeTable(const char* text, int year = 2018) {
        m_finanzaemter = ParseFinanzaemter(text, "QELFiamt.dat", year);
    }
};

const char kTwoYears[] =
    "2017\t9\tFinanzamt Wien 1/23\t4.1\t0.40\t9\n"
    "2018\t22\tFinanzamt Lilienfeld St. P\xF6lten\t3.9\t0.42\t3\n"
    "2018\t16\tFinanzamt G\xE4nserndorf Mistelbach\t4.546\t0.4\t3\n"
    "2017\t46\tFinanzamt Linz\t4.1\t0.36\t4\n"
    "2018\t9\tFinanzamt Wien 1/23\t3.9\t0.40\t9\n";

}  // namespace

TEST(CQELParamFinanzaemter, KeepsTheRecordsOfTheYearInFileOrder) {
    struct Case { int year; std::vector<int> offices; };
    const Case cases[] = {{2018, {22, 16, 9}}, {2017, {9, 46}}, {2016, {}}};
    for (const Case& c : cases) {
        const auto offices = CQELParamFinanzaemter::ParseFinanzaemter(kTwoYears, "QELFiamt.dat", c.year);
        std::vector<int> numbers;
        for (const auto& office : offices) numbers.push_back(office.FinanzamtID);
        EXPECT_EQ(numbers, c.offices) << c.year;
    }
    const auto offices = CQELParamFinanzaemter::ParseFinanzaemter(kTwoYears, "QELFiamt.dat", 2018);
    const auto& first = offices.front();
    EXPECT_EQ(first.Jahr, 2018);
    EXPECT_EQ(first.Name, "Finanzamt Lilienfeld St. P\xC3\xB6lten");
    EXPECT_DOUBLE_EQ(first.DB, 3.9);
    EXPECT_DOUBLE_EQ(first.DZ, 0.42);
    EXPECT_EQ(first.Bundesland, 3);
    EXPECT_DOUBLE_EQ(std::next(offices.begin())->DB, 4.55);
}

TEST(CQELParamFinanzaemter, RefusesADamagedRecordOfAnyYear) {
    const char* text = "2018\t9\tWien\t3.9\t0.40\t9\n2017\t46\tLinz\t4,1\t0.36\t4\n";
    EXPECT_EQ(errorText([&] { CQELParamFinanzaemter::ParseFinanzaemter(text, "QELFiamt.dat", 2018); }),
              "FileCrypt ERROR: File QELFiamt.dat holds no valid parameters: record 2, DB rate is no number!");
}

TEST(CQELParamFinanzaemter, RatesOfAFederalStateComeFromItsFirstOffice) {
    OfficeTable table(kTwoYears);
    EXPECT_DOUBLE_EQ(table.GetDBfromBundesland(3), 3.9);
    EXPECT_DOUBLE_EQ(table.GetDZfromBundesland(3), 0.42);
    EXPECT_DOUBLE_EQ(table.GetDZfromBundesland(9), 0.40);
}

TEST(CQELParamFinanzaemter, UnknownKeysGiveNoRates) {
    OfficeTable table(kTwoYears);
    // Not the rates of the lookup before.
    ASSERT_DOUBLE_EQ(table.GetDBfromBundesland(3), 3.9);
    EXPECT_EQ(table.GetDBfromBundesland(5), 0.0);
    EXPECT_EQ(table.GetDZfromBundesland(5), 0.0);
    ASSERT_DOUBLE_EQ(table.GetDBfromFinanzamt(16), 4.55);
    EXPECT_EQ(table.GetDBfromFinanzamt(57), 0.0);
    EXPECT_EQ(table.GetDZfromFinanzamt(57), 0.0);
    EXPECT_EQ(table.GetFinanzamtname(57), "");
    EXPECT_EQ(table.GetFinanzamtID(57), 0);
    EXPECT_EQ(table.GetFinanzamtJahr(57), 0);

    CQELParamFinanzaemter empty;
    EXPECT_EQ(empty.GetDBfromBundesland(9), 0.0);
    EXPECT_EQ(empty.GetFinanzamtname(9), "");
}

TEST(CQELParamFinanzaemter, OfficeLookupsByNumber) {
    OfficeTable table(kTwoYears);
    EXPECT_EQ(table.GetFinanzamtname(16), "Finanzamt G\xC3\xA4nserndorf Mistelbach");
    EXPECT_DOUBLE_EQ(table.GetDZfromFinanzamt(16), 0.4);
    EXPECT_DOUBLE_EQ(table.GetDBfromFinanzamt(9), 3.9);
    EXPECT_EQ(table.GetFinanzamtID(22), 22);
    EXPECT_EQ(table.GetFinanzamtJahr(22), 2018);
}

TEST(CQELParamFinanzaemter, ShippedFileHoldsTheRatesOfEveryYear) {
    TestFolder folder;
    CQELParamFinanzaemter table;
    table.SetPathFinanzaemter(folder.copyShipped("QELFiamt.dat"));
    // Engine numbering: 1 Burgenland, 2 Kärnten, 3 Niederösterreich, 4 Oberösterreich,
    // 5 Salzburg, 6 Steiermark, 7 Tirol, 8 Vorarlberg, 9 Wien.
    struct Case { int year; int state; double db; double dz; };
    const Case cases[] = {
        {1996, 1, 4.5, 0.53}, {1996, 8, 4.5, 0.45}, {1999, 4, 4.5, 0.48}, {2000, 2, 4.5, 0.47},
        {2001, 4, 4.5, 0.43}, {2002, 9, 4.5, 0.44}, {2003, 5, 4.5, 0.45}, {2004, 6, 4.5, 0.44},
        {2005, 4, 4.5, 0.36}, {2007, 6, 4.5, 0.42}, {2008, 2, 4.5, 0.41}, {2009, 7, 4.5, 0.43},
        {2010, 5, 4.5, 0.42}, {2011, 3, 4.5, 0.40}, {2012, 6, 4.5, 0.39}, {2016, 1, 4.5, 0.44},
        {2017, 6, 4.1, 0.39}, {2018, 9, 3.9, 0.40}, {2018, 8, 3.9, 0.39},
        {2019, 9, 3.9, 0.38}, {2023, 5, 3.9, 0.39}, {2024, 9, 3.9, 0.36}, {2025, 4, 3.7, 0.31},
        {2026, 3, 3.7, 0.33}, {2026, 9, 3.7, 0.36},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(table.RetrieveFinanzaemter(c.year));
        EXPECT_DOUBLE_EQ(table.GetDBfromBundesland(c.state), c.db) << c.year << "/" << c.state;
        EXPECT_DOUBLE_EQ(table.GetDZfromBundesland(c.state), c.dz) << c.year << "/" << c.state;
    }
    // Every year of the engine has one office in each federal state, and none outside.
    for (int year = 1996; year <= 2026; ++year) {
        table.RetrieveFinanzaemter(year);
        std::multiset<int> states;
        for (const auto& office : table.GetContFinanzaemter()) states.insert(office.Bundesland);
        EXPECT_EQ(states, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << year;
    }
    table.RetrieveFinanzaemter(1995);
    EXPECT_TRUE(table.GetContFinanzaemter().empty());
    table.RetrieveFinanzaemter(2027);
    EXPECT_TRUE(table.GetContFinanzaemter().empty());
}

// The engine's levies and the payroll calculator's come from one table: in every year and state
// the shipped file holds the calculator's DB and DZ of January.
TEST(CQELParamFinanzaemter, ShippedRatesAreTheCalculatorsInEveryYearAndState) {
    TestFolder folder;
    CQELParamFinanzaemter table;
    table.SetPathFinanzaemter(folder.copyShipped("QELFiamt.dat"));
    // The engine's state numbers 1-9 by name, and the calculator's.
    const char* const engineStates[] = {"Burgenland", "Kärnten", "Niederösterreich", "Oberösterreich", "Salzburg",
                                        "Steiermark", "Tirol",   "Vorarlberg",       "Wien"};
    for (int year = 1996; year <= calc_legal::kLastRuleYear; ++year) {
        ASSERT_TRUE(table.RetrieveFinanzaemter(year));
        const int january = year * 100 + 1;
        const calc_legal::DZRow* dz = calc_legal::DZRowAt(january);
        ASSERT_NE(dz, nullptr) << year;
        for (int state = 1; state <= 9; ++state) {
            const auto* name = std::find(calc_lists::kBundeslaender.begin(), calc_lists::kBundeslaender.end(),
                                         std::string_view(engineStates[state - 1]));
            ASSERT_NE(name, calc_lists::kBundeslaender.end()) << engineStates[state - 1];
            const auto calcState = static_cast<std::size_t>(name - calc_lists::kBundeslaender.begin());
            EXPECT_DOUBLE_EQ(table.GetDBfromBundesland(state), calc_legal::ValueAt(calc_legal::kDBProzent, january))
                << year << "/" << engineStates[state - 1];
            EXPECT_DOUBLE_EQ(table.GetDZfromBundesland(state), dz->percent[calcState - 1])
                << year << "/" << engineStates[state - 1];
        }
    }
}

TEST(CQELParamFinanzaemter, OfficeRatesFollowANewRetrieval) {
    TestFolder folder;
    CQELParamFinanzaemter table;
    table.SetPathFinanzaemter(folder.copyShipped("QELFiamt.dat"));
    table.RetrieveFinanzaemter(2016);
    EXPECT_DOUBLE_EQ(table.GetDBfromFinanzamt(9), 4.5);
    table.RetrieveFinanzaemter(2017);
    EXPECT_DOUBLE_EQ(table.GetDBfromFinanzamt(9), 4.1);
}

TEST(CQELParamFinanzaemter, AlteredBodyFailsCleanlyAndKeepsTheList) {
    TestFolder folder;
    CQELParamFinanzaemter table;
    table.SetPathFinanzaemter(folder.copyShipped("QELFiamt.dat"));
    table.RetrieveFinanzaemter(2018);
    const std::string altered = folder.copyFixture("broken_altered_body.dat");
    table.SetPathFinanzaemter(altered);
    EXPECT_NE(errorText([&] { table.RetrieveFinanzaemter(2018); })
                  .find("FileCrypt ERROR: File " + altered + " holds no valid parameters: record 1,"),
              std::string::npos);
    EXPECT_EQ(table.GetContFinanzaemter().size(), 9u);
}
