// The credits a month's wage tax is net of from 2019, on what shows the month: the commuter euro
// and the Familienbonus Plus on the payslip and in the payroll account, on paper and on screen,
// against amounts worked out here from the law's figures. A month before 2019 shows as before.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/reports/CJournalView.h"
#include "payroll_app/reports/CLLPrint.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/PayrollAccountValues.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/grid/GridAddress.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"
#include "shared/AmountFormat.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

constexpr int kCaption = platform::grid::headerColumn(2);
constexpr int kKilometre = 30;  // one way, form L 34
constexpr int kDays = 30;       // wage-tax days of a whole month

// --- The oracle, in cents ---

// The commuter euro a kilometre and year (EStG § 33 (5) 4): 2 from 2013, 8 from May 2022 to
// June 2023, 6 from 2026.
long long PendlereuroJeKmCents(int year, int month) {
    const int ym = year * 100 + month;
    if (ym >= 202205 && ym <= 202306) return 800;
    return year >= 2026 ? 600 : 200;
}

// The month's share of the year's commuter euro, to the cent, a half up.
long long PendlereuroCents(int year, int month) {
    const long long yearly = kKilometre * PendlereuroJeKmCents(year, month);
    return (yearly * kDays * 2 + 360) / 720;
}

// One child under 18 in full and one who turned 18 in February 2026, shared with the other parent.
struct Child {
    int born;   // yyyymm
    int share;  // per cent
};
const Child kChildren[] = {{201505, 100}, {200802, 50}};

// The Familienbonus Plus a month (EStG § 33 (3a)): from 2022 166,68 under 18; 54,18 from 18,
// 58,34 from 2024; 125,00 and 41,68 in 2019 to 2021. Under 18 up to the month of the birthday.
long long FamilienbonusCents(int year, int month) {
    if (year < 2019) return 0;
    const long long under18 = year >= 2022 ? 16668 : 12500;
    const long long from18 = year >= 2024 ? 5834 : year >= 2022 ? 5418 : 4168;
    long long sum = 0;
    for (const Child& child : kChildren) {
        if (year * 100 + month < child.born) continue;
        const long long full = year * 100 + month <= child.born + 1800 ? under18 : from18;
        sum += child.share == 100 ? full : full / 2;
    }
    return sum;
}

std::string Amount(long long cents) { return FormatBetrag(static_cast<double>(cents) / 100); }

bool HasLine(const Strings& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Every page's lines, blanks between words cut to one, one line each.
std::string AllPages(const fs::path& pdf) {
    std::string text;
    const int pages = std::atoi(pdfInfo(pdf, "Pages").c_str());
    for (int page = 1; page <= pages; ++page) {
        for (const std::string& line : pageLines(pdf, page)) text += line + "\n";
    }
    return text;
}

class CreditLinesTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        const char* binDir = std::getenv("TARV_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "TARV_BIN_DIR must name the build's bin folder with vorlagen beside it";
        g_strVorlagenDir = (fs::path(binDir) / "vorlagen").string();
        employee = AddEmployee("Gruber");
        // The children are the employee's master data (form E 30): every computed month takes them.
        ASSERT_TRUE(g_Db.GetDatabase().hasTable("Kinder"));
        for (const Child& child : kChildren) {
            platform::dao::Statement insert = g_Db.GetDatabase().prepare(
                "INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (?, 'Kind', ?, '', ?, 0, 0)");
            insert.bind(1, platform::dao::Value(std::int64_t{employee}));
            insert.bind(2, platform::dao::Value(std::int64_t{child.born} * 100 + 15));
            insert.bind(3, platform::dao::Value(std::int64_t{child.share}));
            insert.execute();
        }
    }

    // A month of 4.000,00 with the large commuter allowance of 20 to 40 km, 30 km for the
    // commuter euro, and the two children's Familienbonus Plus, computed and stored.
    CTarvCalc StoreMonthWithCredits(int year, int month) {
        return Store(employee, year, month, 4000, [](CTarvCalc& c) {
            c.Pendlerpauschale = 1;
            c.Zumutbar = 0;
            c.Kilometer = 1;
            c.KilometerPendlereuro = kKilometre;
            c.Kinder = 2;
        });
    }

    std::unique_ptr<CLohnkontoView> Account(int year) {
        ChoosePeriod(5, year);
        EXPECT_TRUE(g_AdrRs.FindById(employee, false));
        auto view = std::make_unique<CLohnkontoView>(g_Calc, ProgramCalculationRecords());
        view->OnInitialUpdate();
        return view;
    }

    long employee = 0;
    TempFolder output;
    const ReportEmployee slipEmployee{1, "", "Gruber", "Eva", "Hauptstraße 1", "1010", "Wien", "1234 010180", 0, 0};
};

struct MonthCase {
    int year, month;
    bool credits;  // the month shows the credit lines
};
const MonthCase kMonths[] = {{2026, 5, true}, {2026, 1, true}, {2019, 3, true}, {2022, 9, true}, {2018, 5, false}};

// The payslip prints the commuter euro and the Familienbonus Plus the wage tax is net of.
TEST_F(CreditLinesTest, ThePayslipPrintsTheCreditsTheWageTaxIsNetOf) {
    for (const MonthCase& m : kMonths) {
        SCOPED_TRACE(testing::Message() << m.year << "-" << m.month);
        CTarvCalc calc = StoreMonthWithCredits(m.year, m.month);
        // The computed month carries what the oracle says; the payslip must show it.
        ASSERT_EQ(Cents(calc.PendlereuroAnteilig), PendlereuroCents(m.year, m.month));
        ASSERT_EQ(Cents(calc.Familienbonus), FamilienbonusCents(m.year, m.month));

        const fs::path pdf = output / "abrechnung.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            PrintPayslips(nullptr, calc, &slipEmployee, 1);
        }
        EXPECT_EQ(messages.texts(), Strings{});
        ASSERT_EQ(pdfInfo(pdf, "Pages"), "1");
        const Strings lines = pageLines(pdf, 1);
        EXPECT_TRUE(HasLine(lines, "Berücksichtigt wurden"));
        EXPECT_TRUE(HasLine(lines, "Pendlerpauschale"));
        if (m.credits) {
            EXPECT_TRUE(HasLine(lines, "Pendlereuro " + Amount(PendlereuroCents(m.year, m.month))));
            EXPECT_TRUE(HasLine(lines, "Familienbonus Plus " + Amount(FamilienbonusCents(m.year, m.month))));
        } else {
            EXPECT_FALSE(HasLine(lines, "Pendlereuro"));
            EXPECT_FALSE(HasLine(lines, "Familienbonus"));
        }
        // The wage tax printed is the one net of the bonus.
        EXPECT_TRUE(HasLine(lines, "Lohnsteuer laufend " + FormatBetrag(calc.LStBemessung) + " " + FormatBetrag(calc.LSt)));
    }
}

// A low pay's unemployment-insurance share is cut by 3, 2 or 1 points (2.95, 1.95, 0.95 from
// 2024) up to the thresholds of the year (AMPFG § 2a); from 2019 the payslip names the cut.
TEST_F(CreditLinesTest, ThePayslipNamesTheCutOfALowPaysUnemploymentInsurance) {
    const struct {
        int year;
        long long payCents;
        long long pointsHundredths;  // 0: no line
    } cases[] = {{2026, 222500, 295}, {2026, 222501, 195}, {2026, 242700, 195}, {2026, 263000, 95},
                 {2026, 263001, 0},   {2023, 188500, 300}, {2023, 205600, 200}, {2023, 222800, 100},
                 {2019, 168100, 300}, {2019, 198800, 0},   {2018, 150000, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.year << " " << k.payCents);
        CTarvCalc calc = Store(employee, k.year, 4, static_cast<double>(k.payCents) / 100);
        ASSERT_EQ(Cents(calc.SVBemessungLfd), k.payCents);
        const fs::path pdf = output / "abrechnung.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            PrintPayslips(nullptr, calc, &slipEmployee, 1);
        }
        const Strings lines = pageLines(pdf, 1);
        if (k.pointsHundredths == 0) {
            EXPECT_FALSE(HasLine(lines, "AV-Minderung"));
        } else {
            EXPECT_TRUE(HasLine(lines, "AV-Minderung " + Amount(k.pointsHundredths) + " %"));
        }
    }
}

// The payroll account has a row each for the commuter euro and the Familienbonus Plus from 2019,
// its month and total columns filled; the block is hidden before 2019.
TEST_F(CreditLinesTest, TheAccountShowsAndPrintsTheCreditsOfEveryMonth) {
    Strings pages;
    for (const MonthCase& m : kMonths) {
        if (m.month != 5) continue;
        SCOPED_TRACE(m.year);
        StoreMonthWithCredits(m.year, m.month);
        auto view = Account(m.year);
        const TSpread& g = view->grid();
        using namespace payroll_account;
        const int column = 1 + m.month;  // column 1 is the year's total
        for (int row : {kCreditsGapRow, kCreditsHeadingRow, kPendlereuroRow, kFamilienbonusRow}) {
            EXPECT_EQ(g.isRowHidden(row), !m.credits) << row;
        }
        EXPECT_FALSE(g.isRowHidden(kAccountRows));
        EXPECT_EQ(g.value(kCaption, kAccountRows), "Tarvenza");

        const fs::path pdf = output / "lohnkonto.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            ASSERT_TRUE(view->PrintAccount());
        }
        const std::string paper = AllPages(pdf);
        // The credits block does not push the account onto more paper than the account of 2018
        // takes without it.
        pages.push_back(pdfInfo(pdf, "Pages"));
        if (!m.credits) {
            EXPECT_EQ(paper.find("Pendlereuro"), std::string::npos);
            EXPECT_EQ(paper.find("Familienbonus"), std::string::npos);
            continue;
        }
        EXPECT_EQ(g.value(kCaption, kCreditsHeadingRow), "Absetzbeträge");
        EXPECT_EQ(g.value(kCaption, kPendlereuroRow), "   Pendlereuro");
        EXPECT_EQ(g.value(kCaption, kFamilienbonusRow), "   Familienbonus Plus");
        EXPECT_EQ(Cents(g, column, kPendlereuroRow), PendlereuroCents(m.year, m.month));
        EXPECT_EQ(Cents(g, 1, kPendlereuroRow), PendlereuroCents(m.year, m.month));
        // The account recomputes the stored month with the employee's children.
        EXPECT_EQ(Cents(g, column, kFamilienbonusRow), FamilienbonusCents(m.year, m.month));
        EXPECT_EQ(Cents(g, 1, kFamilienbonusRow), FamilienbonusCents(m.year, m.month));
        EXPECT_NE(paper.find("Absetzbeträge"), std::string::npos);
        EXPECT_NE(paper.find("Pendlereuro"), std::string::npos);
        EXPECT_NE(paper.find(Amount(PendlereuroCents(m.year, m.month))), std::string::npos);
        EXPECT_NE(paper.find("Familienbonus Plus"), std::string::npos);

        // The captions fit their column: nothing of them is cut off on screen.
        for (int row : {kCreditsHeadingRow, kPendlereuroRow, kFamilienbonusRow}) {
            const QFontMetrics metrics(g.cellFont(kCaption, row));
            EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(g.value(kCaption, row))),
                      g.columnWidth(kCaption))
                << row;
        }
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], pages[1]) << "pages of 2026 and 2018";
}

// The payslips of every stored month, printed at once as the menu does, recompute each month: the
// commuter euro of the stored input shows on each from 2019.
TEST_F(CreditLinesTest, PrintingEveryPayslipOfTheMonthShowsTheCommuterEuro) {
    for (const MonthCase& m : kMonths) {
        if (m.month != 5) continue;
        SCOPED_TRACE(m.year);
        StoreMonthWithCredits(m.year, m.month);
        ChoosePeriod(m.month, m.year);
        const fs::path pdf = output / "alle.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            messages.queueAnswer(platform::ui::IDYES);
            Run(cmd::PrintPayslips);
        }
        const std::string paper = AllPages(pdf);
        EXPECT_NE(paper.find("Gruber"), std::string::npos);
        EXPECT_NE(paper.find("Pendlerpauschale"), std::string::npos);
        if (m.credits) {
            EXPECT_NE(paper.find("Pendlereuro " + Amount(PendlereuroCents(m.year, m.month))), std::string::npos) << paper;
        } else {
            EXPECT_EQ(paper.find("Pendlereuro"), std::string::npos);
        }
    }
}

// The account's month values of a computed month: the Familienbonus Plus and the commuter euro
// as the oracle has them (the month set as the calculator computed it).
TEST_F(CreditLinesTest, TheAccountTakesTheCreditsOfTheComputedMonth) {
    for (const MonthCase& m : kMonths) {
        SCOPED_TRACE(testing::Message() << m.year << "-" << m.month);
        CTarvCalc calc = StoreMonthWithCredits(m.year, m.month);
        const payroll_account::AccountMonth month = payroll_account::AccountMonthOf(calc);
        EXPECT_EQ(Cents(month.value[payroll_account::kFamilienbonusRow]), FamilienbonusCents(m.year, m.month));
        EXPECT_EQ(Cents(month.value[payroll_account::kPendlereuroRow]), PendlereuroCents(m.year, m.month));
    }
}

}  // namespace

// --- The tax-free bonuses: part of the month's gross, each kind on its own line ---

// What of a bonus is free of wage tax a calendar year, in cents (EStG § 124b Z 408, § 3 (1) Z 35,
// the Mitarbeiterprämie of 2024 and 2025): the kind's own limit, and the limit all kinds share.
struct PraemieLimit {
    long long own, shared;
};
PraemieLimit PraemieLimitCents(int kind, int year) {
    switch (kind) {
    case 0: return year == 2022 || year == 2023 ? PraemieLimit{200000, 300000} : PraemieLimit{0, 0};
    case 1: return year == 2022 || year == 2023 ? PraemieLimit{100000, 300000} : PraemieLimit{0, 0};
    case 2: return year == 2024 ? PraemieLimit{300000, 300000} : year == 2025 ? PraemieLimit{100000, 300000} : PraemieLimit{0, 0};
    default: return year >= 2022 ? PraemieLimit{300000, 300000} : PraemieLimit{0, 0};
    }
}

const char* const kPraemieTexte[] = {"Teuerungsprämie", "Teuerungsprämie (KV/BV)", "Mitarbeiterprämie", "Gewinnbeteiligung"};

struct PraemieCase {
    int year, month;
    long long cents[4];  // paid this month, the first bonuses of the year
};
const PraemieCase kPraemieMonths[] = {
    {2022, 11, {250000, 123456, 0, 0}},   // the Teuerungsprämie above its limit, the agreed one too
    {2024, 6, {0, 0, 180050, 150000}},    // the profit share gets what the Mitarbeiterprämie leaves
    {2024, 7, {0, 0, 0, 0}},              // a month without bonuses
};

// The tax-free part of each kind: the kinds in their order take the shared limit.
std::array<long long, 4> PraemieFreiCents(const PraemieCase& m) {
    std::array<long long, 4> frei{};
    long long used = 0;
    for (int k = 0; k < 4; ++k) {
        const PraemieLimit limit = PraemieLimitCents(k, m.year);
        frei[k] = std::max(0LL, std::min({m.cents[k], limit.own, limit.shared - used}));
        used += frei[k];
    }
    return frei;
}

// A German amount ("1.234,56") in cents; nullopt when the text is none.
std::optional<long long> ParseCents(const std::string& text) {
    long long cents = 0;
    int decimals = -1;
    bool negative = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '-' && i == 0) {
            negative = true;
        } else if (ch == '.' && decimals < 0) {
            continue;
        } else if (ch == ',' && decimals < 0) {
            decimals = 0;
        } else if (ch >= '0' && ch <= '9') {
            cents = cents * 10 + (ch - '0');
            if (decimals >= 0) ++decimals;
        } else {
            return std::nullopt;
        }
    }
    if (decimals != 2) return std::nullopt;
    return negative ? -cents : cents;
}

std::string LastWord(const std::string& line) {
    const std::size_t blank = line.find_last_of(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

class PraemienLinesTest : public CreditLinesTest {
protected:
    CTarvCalc StoreMonth(const PraemieCase& m) {
        return Store(employee, m.year, m.month, 4000, [&m](CTarvCalc& c) {
            for (std::size_t k = 0; k < 4; ++k) c.Praemie[k] = static_cast<double>(m.cents[k]) / 100;
        });
    }

    // The bonus lines of a payslip's text as the oracle has them; none for a kind not paid.
    void ExpectPraemieLines(const std::string& paper, const PraemieCase& m) {
        const std::array<long long, 4> frei = PraemieFreiCents(m);
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(kPraemieTexte[k]);
            const std::string line =
                std::string(kPraemieTexte[k]) + " davon lohnsteuerfrei " + Amount(frei[k]) + " " + Amount(m.cents[k]);
            if (m.cents[k] == 0) {
                EXPECT_EQ(paper.find(std::string(kPraemieTexte[k]) + " "), std::string::npos) << paper;
            } else {
                EXPECT_NE(paper.find(line + "\n"), std::string::npos) << line << "\n" << paper;
            }
        }
    }
};

// The payslip's pay lines add up to its gross, the bonuses' lines with their tax-free parts in.
TEST_F(PraemienLinesTest, ThePayslipsPayLinesAddUpToItsGrossWithTheBonuses) {
    for (const PraemieCase& m : kPraemieMonths) {
        SCOPED_TRACE(testing::Message() << m.year << "-" << m.month);
        CTarvCalc calc = StoreMonth(m);
        const std::array<long long, 4> frei = PraemieFreiCents(m);
        long long praemien = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_EQ(Cents(calc.PraemieLStFrei[k]), frei[k]) << k;
            praemien += m.cents[k];
        }
        const fs::path pdf = output / "abrechnung.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            PrintPayslips(nullptr, calc, &slipEmployee, 1);
        }
        EXPECT_EQ(messages.texts(), Strings{});
        const Strings lines = pageLines(pdf, 1);
        // The pay lines run from "Bezug" to the gross; each ends in its amount.
        long long sum = 0;
        std::optional<long long> gross;
        bool pay = false;
        for (const std::string& line : lines) {
            if (line.rfind("Bezug ", 0) == 0) pay = true;
            if (!pay) continue;
            const std::optional<long long> amount = ParseCents(LastWord(line));
            if (line.rfind("Bruttobezug", 0) == 0) {
                gross = amount;
                break;
            }
            if (amount) sum += *amount;
        }
        ASSERT_TRUE(gross.has_value()) << AllPages(pdf);
        EXPECT_EQ(*gross, 400000 + praemien);
        EXPECT_EQ(sum, *gross) << AllPages(pdf);
        ExpectPraemieLines(AllPages(pdf), m);
    }
}

// The payroll account's month column and total hold a row per bonus kind and their tax-free part;
// a year without bonuses hides the block.
TEST_F(PraemienLinesTest, TheAccountHoldsTheBonusesOfTheMonth) {
    for (const PraemieCase& m : kPraemieMonths) {
        if (m.year == 2024 && m.month != 6) continue;
        SCOPED_TRACE(m.year);
        StoreMonth(m);
        auto view = Account(m.year);
        const TSpread& g = view->grid();
        using namespace payroll_account;
        const std::array<long long, 4> frei = PraemieFreiCents(m);
        long long freiGesamt = 0;
        for (int k = 0; k < 4; ++k) {
            const int row = kPraemieFirstRow + k;
            EXPECT_EQ(g.value(kCaption, row), std::string("   ") + kPraemieTexte[k]);
            EXPECT_EQ(Cents(g, 1 + m.month, row), m.cents[k]) << k;
            EXPECT_EQ(Cents(g, 1, row), m.cents[k]) << k;
            freiGesamt += frei[static_cast<std::size_t>(k)];
        }
        EXPECT_EQ(Cents(g, 1 + m.month, kPraemieLStFreiRow), freiGesamt);
        EXPECT_EQ(g.value(kCaption, kPraemienHeadingRow), "Prämien");
        for (int row = kPraemienGapRow; row <= kPraemieLStFreiRow; ++row) EXPECT_FALSE(g.isRowHidden(row)) << row;

        const fs::path pdf = output / "lohnkonto.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            ASSERT_TRUE(view->PrintAccount());
        }
        const std::string paper = AllPages(pdf);
        for (int k = 0; k < 4; ++k) {
            if (m.cents[k] != 0) {
                EXPECT_NE(paper.find(kPraemieTexte[k]), std::string::npos) << paper;
            }
        }
        EXPECT_NE(paper.find(Amount(freiGesamt)), std::string::npos) << paper;
    }
    // A year without any bonus shows the account as it always did.
    StoreMonth({2021, 5, {0, 0, 0, 0}});
    auto view = Account(2021);
    for (int row = payroll_account::kPraemienGapRow; row <= payroll_account::kPraemieLStFreiRow; ++row) {
        EXPECT_TRUE(view->grid().isRowHidden(row)) << row;
    }
}

// Printing every payslip of the month recomputes the stored month: its bonuses print.
TEST_F(PraemienLinesTest, PrintingEveryPayslipOfTheMonthShowsTheStoredBonuses) {
    for (const PraemieCase& m : kPraemieMonths) {
        SCOPED_TRACE(testing::Message() << m.year << "-" << m.month);
        StoreMonth(m);
        ChoosePeriod(m.month, m.year);
        const fs::path pdf = output / "alle.pdf";
        {
            platform::ui::PdfPrintTarget target{pdf};
            messages.queueAnswer(platform::ui::IDYES);
            Run(cmd::PrintPayslips);
        }
        const std::string paper = AllPages(pdf);
        EXPECT_NE(paper.find("Gruber"), std::string::npos);
        ExpectPraemieLines(paper, m);
    }
}

// The journal of a month from 2019 shows the Familienbonus Plus the wage tax is net of and the
// tax-free part of the bonuses, worked out again from the stored month; a month before 2019 shows
// the six stored amounts alone, as it always did.
TEST_F(PraemienLinesTest, TheJournalShowsTheFamilienbonusAndTheTaxFreeBonusesOfTheMonth) {
    const PraemieCase cases[] = {
        {2026, 5, {0, 0, 0, 0}},            // two children, no bonus
        {2024, 6, {0, 0, 180050, 150000}},  // the Mitarbeiterprämie and the profit share
        {2022, 11, {250000, 123456, 0, 0}}, // the Teuerungsprämie above its limit
        {2018, 5, {0, 0, 0, 0}},            // before the credits: the journal as it always was
    };
    for (const PraemieCase& m : cases) {
        SCOPED_TRACE(testing::Message() << m.year << "-" << m.month);
        const CTarvCalc calc = Store(employee, m.year, m.month, 4000, [&m](CTarvCalc& c) {
            c.Kinder = 2;
            for (std::size_t k = 0; k < 4; ++k) c.Praemie[k] = static_cast<double>(m.cents[k]) / 100;
        });
        ASSERT_TRUE(g_ErgRs.FindPeriod(employee, m.year, m.month, false));
        const Strings stored = {FormatBetrag(g_ErgRs.Bruttobezug),   FormatBetrag(g_ErgRs.SV),
                                FormatBetrag(g_ErgRs.LSt),           FormatBetrag(g_ErgRs.Abzuegegesamt),
                                FormatBetrag(g_ErgRs.Aufwandentschaedigung), FormatBetrag(g_ErgRs.Nettobezug)};
        long long frei = 0;
        for (const long long cents : PraemieFreiCents(m)) frei += cents;

        CJournalView view(g_Calc, ProgramCalculationRecords());
        view.OnInitialUpdate();
        view.FillJournal(m.year, m.month);
        ASSERT_EQ(view.topLevelItemCount(), 1);
        const QTreeWidgetItem* row = view.topLevelItem(0);
        ASSERT_EQ(row->text(0).toStdString(), "Gruber");
        Strings amounts;
        for (int c = 2; c < 8; ++c) amounts.push_back(row->text(c).toStdString());
        EXPECT_EQ(amounts, stored);
        EXPECT_EQ(view.headerItem()->text(CJournalView::kFamilienbonusColumn).toStdString(), "Familienbonus");
        EXPECT_EQ(view.headerItem()->text(CJournalView::kPraemienColumn).toStdString(), "Prämien LSt-frei");
        const bool credits = m.year >= 2019;
        EXPECT_EQ(view.isColumnHidden(CJournalView::kFamilienbonusColumn), !credits);
        EXPECT_EQ(view.isColumnHidden(CJournalView::kPraemienColumn), !credits);
        if (credits) {
            ASSERT_EQ(Cents(calc.Familienbonus), FamilienbonusCents(m.year, m.month));
            EXPECT_EQ(ParseCents(row->text(CJournalView::kFamilienbonusColumn).toStdString()),
                      FamilienbonusCents(m.year, m.month));
            EXPECT_EQ(ParseCents(row->text(CJournalView::kPraemienColumn).toStdString()), frei);
        } else {
            EXPECT_EQ(row->text(CJournalView::kFamilienbonusColumn), "");
            EXPECT_EQ(row->text(CJournalView::kPraemienColumn), "");
        }
    }
    // A month not stored shows nothing computed.
    CJournalView view(g_Calc, ProgramCalculationRecords());
    view.OnInitialUpdate();
    view.FillJournal(2026, 8);
    EXPECT_EQ(view.topLevelItem(0)->text(CJournalView::kFamilienbonusColumn), "0,00");
    EXPECT_EQ(view.topLevelItem(0)->text(CJournalView::kPraemienColumn), "0,00");
}

// Each line of the journal shows the parts of its own employee's month, whoever else the month
// holds: one with children and a bonus, one without a stored month, one with a bonus and no
// children. A part the file holds as text is read as the program's month record reads it.
TEST_F(PraemienLinesTest, TheJournalShowsEachEmployeeThePartsOfHisOwnMonth) {
    AddEmployee("Berger");
    const long huber = AddEmployee("Huber");
    const PraemieCase gruberMonth{2026, 5, {0, 0, 0, 120000}};
    const PraemieCase huberMonth{2026, 5, {0, 0, 200000, 350000}};
    StoreMonth(gruberMonth);
    Store(huber, 2026, 5, 3000, [&huberMonth](CTarvCalc& c) {
        for (std::size_t k = 0; k < 4; ++k) c.Praemie[k] = static_cast<double>(huberMonth.cents[k]) / 100;
    });
    const auto sum = [](const std::array<long long, 4>& cents) { return cents[0] + cents[1] + cents[2] + cents[3]; };
    struct Line {
        std::string name;
        long long familienbonus, praemien;  // cents
    };
    const std::vector<Line> expected = {
        {"Gruber", FamilienbonusCents(2026, 5), sum(PraemieFreiCents(gruberMonth))},
        {"Berger", 0, 0},
        {"Huber", 0, sum(PraemieFreiCents(huberMonth))},
    };
    ASSERT_GT(expected[0].praemien, 0);
    ASSERT_GT(expected[2].praemien, 0);
    ASSERT_NE(expected[0].praemien, expected[2].praemien);
    const auto shown = [](CJournalView& view) {
        std::vector<Line> lines;
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = view.topLevelItem(i);
            lines.push_back({row->text(0).toStdString(),
                             ParseCents(row->text(CJournalView::kFamilienbonusColumn).toStdString()).value_or(-1),
                             ParseCents(row->text(CJournalView::kPraemienColumn).toStdString()).value_or(-1)});
        }
        return lines;
    };
    const auto expectLines = [](const std::vector<Line>& got, const std::vector<Line>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].name);
            EXPECT_EQ(got[i].name, want[i].name);
            EXPECT_EQ(got[i].familienbonus, want[i].familienbonus);
            EXPECT_EQ(got[i].praemien, want[i].praemien);
        }
    };
    CJournalView view(g_Calc, ProgramCalculationRecords());
    view.OnInitialUpdate();
    view.FillJournal(2026, 5);
    expectLines(shown(view), expected);

    // Huber's profit share held as text, as a tool may have written it: the record's reading.
    g_Db.GetDatabase().execute("UPDATE Berechnungsbasis SET PraemieLStFrei03 = '" +
                               std::to_string(huberMonth.cents[3] / 100) + "' WHERE AdrId = " + std::to_string(huber) +
                               " AND Jahr = 2026 AND Monat = 5");
    ASSERT_TRUE(g_AbrRs.FindPeriod(static_cast<std::int32_t>(huber), 2026, 5, false));
    long long asRead = 0;
    for (const double frei : g_AbrRs.PraemieLStFrei) asRead += std::llround(frei * 100);
    std::vector<Line> afterText = expected;
    afterText[2].praemien = asRead;
    view.FillJournal(2026, 5);
    expectLines(shown(view), afterText);
}
