#include "payroll_app/core/calc/SvSymbolLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"

using namespace calc_legal;

namespace {

struct Row {
    std::string symbol, category, text;
    int code;
    bool operator==(const Row&) const = default;
};
using List = std::vector<Row>;

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.code << " \"" << r.symbol << "\" \"" << r.category << "\" \"" << r.text << '"';
}

List Copy(std::span<const SvSymbolRow> rows) {
    List list;
    for (const SvSymbolRow& r : rows) list.push_back({std::string(r.symbol), std::string(r.category), std::string(r.text), r.code});
    return list;
}

Row& At(List& list, int code) {
    const auto it = std::find_if(list.begin(), list.end(), [code](const Row& r) { return r.code == code; });
    if (it == list.end()) throw std::runtime_error("code " + std::to_string(code) + " missing");
    return *it;
}

List Without(List list, std::set<int> codes) {
    std::erase_if(list, [&codes](const Row& r) { return codes.count(r.code) != 0; });
    return list;
}

List WithTexts(List list, const std::vector<std::pair<int, std::string>>& texts) {
    for (const auto& [code, text] : texts) At(list, code).text = text;
    return list;
}

List WithSymbols(List list, const std::vector<std::pair<int, std::string>>& symbols) {
    for (const auto& [code, symbol] : symbols) At(list, code).symbol = symbol;
    return list;
}

List InOrder(List list, const std::vector<int>& codes) {
    List ordered;
    for (int code : codes) ordered.push_back(At(list, code));
    return ordered;
}

// A client's own symbols for the calculator, by Id.
class UserSymbols : public CalcEnvironment {
public:
    explicit UserSymbols(std::map<int, UserSvSymbol> rows = {}) : rows_(std::move(rows)) {}
    CalcSettings Settings() const override { return {}; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override {
        const auto it = rows_.find(id);
        return it == rows_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::map<int, UserSvSymbol> rows_;
};

CTarvCalc CalcIn(int year, int month, const CalcEnvironment* environment = nullptr) {
    CTarvCalc calc(environment);
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    return calc;
}

std::string TextOf(int code, const CTarvCalc& calc) {
    std::string out = "unchanged";
    return GetSVSymbolText(out, code, calc);
}

}  // namespace

TEST(SvSymbolLists, EachOlderListIsTheNextNewerOneBeforeItsChanges) {
    const List list8 = Copy(kSvSymbolListe8);
    const List list7 = Without(list8, {52, 61, 71, 81, 91});
    const std::vector<std::pair<int, std::string>> apprentices5 = {
        {50, "Lehrling Arb. 1. LJ Eintr. v. 1.7.98"}, {550, "Lehrling Ang. 1. LJ Eintr. v. 1.7.98"},
        {51, "Lehrling Arb. 1. LJ Eintr. ab 1.7.98"}, {551, "Lehrling Ang. 1. LJ Eintr. ab 1.7.98"},
        {60, "Lehrling Arb. 2. LJ"}, {560, "Lehrling Ang. 2. LJ"}, {70, "Lehrling Arb. 3. LJ n. letztes"},
        {570, "Lehrling Ang. 3. LJ n. letztes"}, {80, "Lehrling Arb. 3. letztes LJ"}, {580, "Lehrling Ang. 3. letztes LJ"},
        {90, "Lehrling Arb. 4. LJ"}, {590, "Lehrling Ang. 4. LJ"}, {100, "Lehrling 1. LJ pausch."}};
    List list6 = WithTexts(list7, apprentices5);
    At(list6, 50).symbol = "A7y";
    At(list6, 550).symbol = "D7b";
    const List list5 = WithTexts(
        InOrder(Without(list6, {4, 5, 21, 22, 48, 49, 124, 125}),
                {0,   1,   2,   3,   10,  11,  20,  40,  46,  47,  41,  42,  43,  44,  45,  50,  550, 51,  551, 60,  560, 70,  570,
                 80,  580, 90,  590, 100, 110, 111, 120, 121, 122, 123, 130, 140, 150, 160, 170, 169, 171, 172, 180, 190, 200}),
        {{3, "Angestellter > 60 J."}, {10, "Geringfügig beschäftigt"}, {11, "Geringfügig beschäftigt > 60 J."},
         {43, "Arbeiter > 60 J."}, {47, "Bauarbeiter > 60 J."}, {123, "Arbeiter m. LKU > 60 J."}});
    const List list4 = WithTexts(list5, {{1, "Angestellter > 57 J. (Altfälle > 56 J.)"}, {41, "Arbeiter > 57 J. (Altfälle > 56 J.)"},
                                         {46, "Bauarbeiter > 57 J. (Altfälle > 56 J.)"},
                                         {121, "Arbeiter m. LKU > 57 J. (Altfälle > 56 J.)"}});
    List list3 = WithTexts(list4, {{1, "Angestellter > 56 J."}, {41, "Arbeiter > 56 J."}, {46, "Bauarbeiter > 56 J."},
                                         {121, "Arbeiter m. LKU > 56 J."}});
    const List list2 = {
        {"D1", "D", "Angestellter", 0}, {"N62", "N62", "Geringfügig beschäftigt", 10}, {"A1", "A", "Arbeiter", 20},
        {"A1", "B", "Bauarbeiter", 40}, {"A7y", "E", "Lehrling Arb. 1. LJ Eintr. vor 1.7.98", 50},
        {"D7b", "E", "Lehrling Ang. 1. LJ Eintr. vor 1.7.98", 550}, {"A7y", "X", "Lehrling Arb. 1. LJ Eintr. ab 1.7.98", 51},
        {"D7b", "X", "Lehrling Ang. 1. LJ Eintr. ab 1.7.98", 551}, {"A7y", "Z", "Lehrling Arb. 2. LJ", 60},
        {"D7b", "Z", "Lehrling Ang. 2. LJ", 560}, {"A4y", "M", "Lehrling Arb. 3. LJ n. letztes", 70},
        {"D4b", "M", "Lehrling Ang. 3. LJ n. letztes", 570}, {"A3y", "L", "Lehrling Arb. 3. letztes LJ", 80},
        {"D3b", "L", "Lehrling Ang. 3. letztes LJ", 580}, {"A3y", "V", "Lehrling Arb. 4. LJ", 90},
        {"D3b", "V", "Lehrling Ang. 4. LJ", 590}, {"A7y", "EP", "Lehrling 1. LJ pausch.", 100},
        {"D1", "U", "Leitender Angestellter", 110}, {"A1l", "O-LKU", "Arbeiter mit LKU", 120},
        {"A1l", "OP-LKU", "Arbeiter mit LKU pausch.", 130}, {"D1", "P-LKU", "Angestellter mit LKU", 140},
        {"A1", "F", "Arbeiter AKU frei", 150}, {"A1", "N", "Arbeiter Nachtschicht/Schwerarbeit", 160},
        {"N14", "G", "Geringfügig SV. freie", 170}, {"A1", "H", "Hausgehilfe pauschaliert", 180},
        {"N21r", "R", "Rechtsanwaltskonzipient", 190}, {"Pens", "AP", "ASVG Pensionist", 200}};
    const List list1 = WithTexts(
        WithSymbols(list2, {{50, "A7x"}, {550, "D7a"}, {51, "A7x"}, {551, "D7a"}, {100, "A7x"}, {60, "A6x"}, {560, "D6a"},
                            {70, "A2x"}, {570, "D2a"}, {80, "A1x"}, {580, "D1a"}, {90, "A1y"}, {590, "D1b"}, {190, "N21"}}),
        {{60, "Lehrling Arb. 2. Lehrjahr"}, {560, "Lehrling Ang. 2. Lehrjahr"}, {70, "Lehrling Arb. 3. Lehrjahr nicht letztes"},
         {570, "Lehrling Ang. 3. Lehrjahr nicht letztes"}, {80, "Lehrling Arb. 3. zugleich letztes Lehrjahr"},
         {580, "Lehrling Ang. 3. zugleich letztes Lehrjahr"}, {90, "Lehrling Arb. 4. Lehrjahr"},
         {590, "Lehrling Ang. 4. Lehrjahr"}, {100, "Lehrling 1. Lehrjahr pausch."}, {110, "Leitender Angestellter ohne KU"}});

    const struct {
        int period;
        const List& expected;
        std::size_t rows;
    } lists[] = {{199601, list1, 27}, {200210, list2, 27}, {200401, list3, 45}, {200807, list4, 45},
                 {200909, list5, 45}, {201301, list6, 53}, {201601, list7, 53}, {201701, list8, 58}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.period);
        const List table = Copy(SvSymbolListe(l.period));
        EXPECT_EQ(table.size(), l.rows);
        EXPECT_EQ(table, l.expected);
    }

    // List 3 differs from list 2, beyond its new rows, in exactly these rows.
    std::set<int> changed;
    for (const Row& r : list2) {
        if (!(r == At(list3, r.code))) changed.insert(r.code);
    }
    EXPECT_EQ(changed, (std::set<int>{0, 10, 20, 40, 50, 550, 110, 120, 130, 140, 150, 160, 170, 180}));
    EXPECT_EQ(At(list3, 10).symbol, "N72");
}

TEST(SvSymbolLists, ListIsChosenByTheRulePeriodBounds) {
    const struct {
        int period;
        std::span<const SvSymbolRow> list;
    } cases[] = {{0, kSvSymbolListe1},      {200209, kSvSymbolListe1}, {200210, kSvSymbolListe2}, {200312, kSvSymbolListe2},
                 {200401, kSvSymbolListe3}, {200806, kSvSymbolListe3}, {200807, kSvSymbolListe4}, {200908, kSvSymbolListe4},
                 {200909, kSvSymbolListe5}, {201212, kSvSymbolListe5}, {201301, kSvSymbolListe6}, {201512, kSvSymbolListe6},
                 {201601, kSvSymbolListe7}, {201612, kSvSymbolListe7}, {201701, kSvSymbolListe8}, {201801, kSvSymbolListe8}};
    for (const auto& c : cases) EXPECT_EQ(SvSymbolListe(c.period).data(), c.list.data()) << c.period;
}

TEST(SvSymbolIndex, EveryListedCodeHasItsRowInTheMapOfItsPeriod) {
    // The row index column of list 8, as the rate tables from 2004 are laid out.
    const std::map<int, int> list8Rows = {
        {0, 0},    {1, 1},    {2, 2},    {4, 38},   {5, 3},    {3, 3},    {20, 5},   {41, 7},   {42, 8},   {21, 39},
        {22, 9},   {43, 9},   {40, 6},   {46, 32},  {48, 40},  {49, 33},  {47, 33},  {44, 10},  {45, 11},  {170, 25},
        {171, 26}, {169, 25}, {172, 27}, {10, 4},   {11, 31},  {50, 12},  {52, 42},  {550, 12}, {51, 13},  {551, 13},
        {60, 14},  {61, 43},  {560, 14}, {70, 15},  {71, 44},  {570, 15}, {80, 16},  {81, 45},  {580, 16}, {90, 17},
        {91, 45},  {590, 17}, {100, 18}, {110, 19}, {111, 34}, {120, 20}, {121, 35}, {122, 36}, {124, 41}, {125, 37},
        {123, 37}, {130, 21}, {140, 22}, {150, 23}, {160, 24}, {180, 28}, {190, 29}, {200, 30}};
    for (const SvSymbolRow& row : kSvSymbolListe8) {
        EXPECT_EQ(GetSVSymbolIndex(row.code, 201801), list8Rows.at(row.code)) << row.code;
    }
    // The old map in list 2's order: row n for the n-th code, 51/551 after 190, 200 last.
    const std::map<int, int> list2Rows = {{0, 0},   {10, 1},   {20, 2},   {40, 3},   {50, 4},   {550, 4},  {51, 19},
                                          {551, 19}, {60, 5},  {560, 5},  {70, 6},   {570, 6},  {80, 7},   {580, 7},
                                          {90, 8},  {590, 8},  {100, 9},  {110, 10}, {120, 11}, {130, 12}, {140, 13},
                                          {150, 14}, {160, 15}, {170, 16}, {180, 17}, {190, 18}, {200, 20}};
    for (const SvSymbolRow& row : kSvSymbolListe2) {
        EXPECT_EQ(GetSVSymbolIndex(row.code, 200312), list2Rows.at(row.code)) << row.code;
    }

    // Every list's codes are known to the map of its period.
    for (const SvSymbolListPeriod& list : kSvSymbolListen) {
        for (const SvSymbolRow& row : list.rows) {
            EXPECT_TRUE(row.code == 0 || GetSVSymbolIndex(row.code, list.from) != 0) << list.from << " code " << row.code;
        }
    }
    // The rate tables have no row that no symbol uses: 21 rows up to 200312, 46 from 200401.
    std::set<int> oldRows, newRows, allOld, allNew;
    for (const SvSymbolRow& row : kSvSymbolListe2) oldRows.insert(GetSVSymbolIndex(row.code, 200312));
    for (const SvSymbolRow& row : kSvSymbolListe8) newRows.insert(GetSVSymbolIndex(row.code, 201801));
    for (int row = 0; row <= 20; ++row) allOld.insert(row);
    for (int row = 0; row <= 45; ++row) allNew.insert(row);
    EXPECT_EQ(oldRows, allOld);
    EXPECT_EQ(newRows, allNew);
}

TEST(SvSymbolIndex, Cases) {
    const struct {
        int code, period, row;
    } cases[] = {
        {30, 200301, 1},      {10, 200301, 1}, {30, 200401, 4}, {5, 201801, 3},      {3, 201801, 3},
        {1001, 199601, 1001}, {1001, 201801, 1001},           {1000, 201801, 0},   {999, 201801, 0},
        {40, 200312, 3},      {40, 200401, 6}, {51, 200312, 19}, {51, 200401, 13},   {91, 201801, 45},
        {0, 0, 0},            {10, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSVSymbolIndex(c.code, c.period), c.row) << c.code << " in " << c.period;
    }
    EXPECT_EQ(GetSVSymbolIndexAlt(30), 1);
    EXPECT_EQ(GetSVSymbolIndexNeu(30), 4);
    EXPECT_EQ(GetSVSymbolIndexNeu(2000), 2000);
}

TEST(SvSymbolText, FollowsTheListOfTheAskingCalculatorsPeriod) {
    const UserSymbols users({{1, UserSvSymbol{.Text = "Eigenes Symbol"}}});
    const struct {
        const char* name;
        int year, month, code;
        const char* text;
    } cases[] = {
        {"construction worker keeps the symbol's blank", 2018, 1, 40, "A1  - Bauarbeiter"},
        {"June 2003 shows N72", 2003, 6, 10, "N72 - Geringfügig beschäftigt"},
        {"30 is read as 10", 2003, 6, 30, "N72 - Geringfügig beschäftigt"},
        {"May 2003 keeps N62", 2003, 5, 10, "N62 - Geringfügig beschäftigt"},
        {"December 2002 keeps N62", 2002, 12, 10, "N62 - Geringfügig beschäftigt"},
        {"2004 list", 2004, 1, 10, "N72 - Geringfügig beschäftigt"},
        {"age text of 2005", 2005, 3, 1, "D2u - Angestellter > 56 J."},
        {"age text of 2018", 2018, 3, 1, "D2u - Angestellter > 58 J. (Altfälle > 57 J.)"},
        {"apprentice of 1996", 1999, 3, 60, "A6x - Lehrling Arb. 2. Lehrjahr"},
        {"unknown code", 2018, 1, 999, "SV Symbol nicht erkannt"},
        {"1000 is no user code", 2018, 1, 1000, "SV Symbol nicht erkannt"},
        {"code unknown before 2013", 2010, 1, 5, "SV Symbol nicht erkannt"},
        {"user symbol", 2018, 1, 1001, "Eigenes Symbol"},
        {"user symbol without its row", 2018, 1, 1002, "frei definiert"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(c.code, CalcIn(c.year, c.month, &users)), c.text) << c.name;
    }
    // The row and the text come back as the same object.
    std::string out;
    EXPECT_EQ(&GetSVSymbolText(out, 0, CalcIn(2018, 1)), &out);
}

TEST(SvSymbolTests, ConstructionWorkerAndPensionClaimByTheCalculatorsOwnPeriod) {
    const UserSymbols users({{1, UserSvSymbol{.Text = "Bau", .SW = 1}}, {2, UserSvSymbol{.Text = "Bauarbeiter ohne SW"}}});
    const struct {
        const char* name;
        int year, code, bau, pension;
    } cases[] = {
        {"construction worker", 2018, 40, 1, 0},
        {"older construction worker", 2018, 46, 1, 0},
        {"construction apprentice", 2018, 52, 1, 0},
        {"waged worker", 2018, 20, 0, 0},
        {"with pension claim", 2018, 49, 1, 1},
        {"salaried with pension claim", 2018, 5, 0, 1},
        {"without pension claim", 2018, 4, 0, 0},
        {"pension-claim code before it existed", 2010, 22, 0, 0},
        {"construction code 48 before it existed", 2010, 48, 0, 0},
        {"30 read as 10", 2018, 30, 0, 0},
        {"user symbol liable to SW", 2018, 1001, 1, 1},
        {"user symbol not liable to SW, whatever its text", 2018, 1002, 0, 1},
        {"user symbol without its row", 2018, 1003, 0, 1},
    };
    for (const auto& c : cases) {
        const CTarvCalc calc = CalcIn(c.year, 4, &users);
        EXPECT_EQ(calc.IsBauarbeiter(c.code), c.bau) << c.name;
        EXPECT_EQ(calc.IsMitAnsprAlterspension(c.code), c.pension) << c.name;
    }
}

TEST(SvSymbolLists, ListsStartAtRulePeriodsAndCiteTheirSource) {
    for (std::size_t i = 0; i < std::size(kSvSymbolListen); ++i) {
        const SvSymbolListPeriod& list = kSvSymbolListen[i];
        EXPECT_NE(std::find(kRulePeriods.begin(), kRulePeriods.end(), list.from), kRulePeriods.end()) << list.from;
        EXPECT_FALSE(list.source.empty()) << list.from;
        if (i > 0) {
            EXPECT_LT(kSvSymbolListen[i - 1].from, list.from);
        }
    }
    for (const SvSymbolVorgaenger& code : kSvSymbolVorgaenger) EXPECT_FALSE(code.source.empty()) << code.code;
}
