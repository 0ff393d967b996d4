// From 2019 the tab "SV - Beitragsnachweis" lists per employee what the monthly contribution base
// report (mBGM) carries. The list of a Vienna month of 2026 with every kind of employee is checked
// line by line against amounts formed here from the law's rates in whole cents.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhenDialogShown.h"

using platform::ui::testing::WhenDialogShown;

namespace {

// a × bp / 10000 in cents, half away from zero (all values here are positive).
long long Share(long long cents, long long bp) { return (cents * bp + 5000) / 10000; }

// The rates of 2026 in hundredths of a per cent (ASVG, AMPFG, IESG; Vienna's housing
// contribution 0.75 each side on current pay).
constexpr long long kHbgl = 693000;    // monthly ceiling
constexpr long long kHbglSz = 1386000; // special payments a year
// Employee, current pay: KV 3.87 + PV 10.25 + AV 2.95 + AK 0.50 + WBF 0.75.
constexpr long long kDn = 387 + 1025 + 295 + 50 + 75;
// Employee, special payments: without AK and WBF.
constexpr long long kDnSz = 387 + 1025 + 295;
// Employer, current pay: KV 3.78 + PV 12.55 + AV 2.95 + UV 1.10 + IESG 0.10 + WBF 0.75.
constexpr long long kDg = 378 + 1255 + 295 + 110 + 10 + 75;
constexpr long long kDgSz = 378 + 1255 + 295 + 110 + 10;
constexpr long long kBv = 153;
// The low-income steps of 2026: up to 2,225 the employee's AV share is 0, up to 2,427 1 %,
// up to 2,630 2 %.
long long AvShare(long long base) {
    if (base <= 222500) return 0;
    if (base <= 242700) return 100;
    if (base <= 263000) return 200;
    return 295;
}

struct Expected {
    std::string name, insuranceNumber, group, adjustments;
    long long current, special, dn, dg, bvBase, bv;
    long long Total() const { return dn + dg + bv; }
};

// A salaried or waged employee of the full month with `pay` and a special payment `sz`.
Expected Regular(const std::string& name, const std::string& group, long long pay, long long sz) {
    Expected e;
    e.name = name;
    e.group = group;
    e.current = std::min(pay, kHbgl);
    e.special = std::min(sz, kHbglSz);
    const long long av = AvShare(e.current);
    e.adjustments = av == 0 ? "A03" : av == 100 ? "A02" : av == 200 ? "A01" : "";
    e.dn = Share(e.current, kDn - 295 + av) + Share(e.special, kDnSz - 295 + AvShare(e.special));
    e.dg = Share(e.current, kDg) + Share(e.special, kDgSz);
    e.bvBase = pay + sz;
    e.bv = Share(e.bvBase, kBv);
    return e;
}

class MbgmListTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        g_IniFile.m_nBundesland = 9;  // Vienna
        ChoosePeriod(6, 2026);
    }
    std::unique_ptr<CSVBeitragsnachweisView> Open() {
        auto view = std::make_unique<CSVBeitragsnachweisView>(
            g_Calc, ProgramCalculationRecords(), CSVBeitragsnachweisView::Client{"Moser Bau GmbH", "Zweigstelle", "4711", "Wien", ""},
            nullptr);
        view->OnInitialUpdate();
        return view;
    }
    long Employee(const std::string& name, int sozStellung, const std::string& svnr) {
        return AddEmployee(name, [&](CAdrRs& a) {
            a.SozStellung = static_cast<std::int16_t>(sozStellung);
            a.Svnummer = svnr;
        });
    }
    // A June month with the provident fund; sz: the holiday pay in cents.
    void StoreJune(long id, int symbol, long long pay, long long sz = 0) {
        Store(id, 2026, 6, static_cast<double>(pay) / 100, [symbol, sz](CTarvCalc& c) {
            c.SvSymbol = symbol;
            c.MVKasse = 1;
            c.MVAbTag = 1;
            c.MVAbMonat = 4;
            c.MVAbJahr = 2010;
            if (sz > 0) {
                c.SZVarTab000 = static_cast<double>(sz) / 100;
                c.SZFixTab00 = static_cast<double>(2 * sz) / 100;
            }
        });
    }
    platform::ui::FixedClock today{QDate(2026, 7, 9)};
};

TEST_F(MbgmListTest, AMonthOf2026ListsEveryEmployeeAndSumsToWhatTheEmployerOwes) {
    constexpr int kAngestellter = 0, kArbeiter = 20, kLehrlingAng = 550, kGeringfuegigAng = 169;
    const std::map<std::string, std::string> insuranceNumbers = {
        {"Berger", "1234010180"}, {"Huber", "2345020285"}, {"Lang", "3456030307"}, {"Maier", "4567040490"},
        {"Novak", "5678050575"},  {"Oswald", "6789060670"}, {"Pichler", "7890070765"}};
    const auto employee = [&](const char* name, int sozStellung) { return Employee(name, sozStellung, insuranceNumbers.at(name)); };
    StoreJune(employee("Berger", 2), kAngestellter, 345678, 345678);  // with holiday pay
    StoreJune(employee("Huber", 1), kArbeiter, 298765);
    StoreJune(employee("Lang", 0), kLehrlingAng, 101234);
    StoreJune(employee("Maier", 2), kGeringfuegigAng, 45678);
    StoreJune(employee("Novak", 2), kAngestellter, 234567);   // AV share 1 %
    StoreJune(employee("Oswald", 1), kArbeiter, 210000);      // AV share 0
    StoreJune(employee("Pichler", 2), kAngestellter, 812345); // above the ceiling

    std::vector<Expected> expected = {
        Regular("Berger", "B002", 345678, 345678), Regular("Huber", "B001", 298765, 0),
        Regular("Novak", "B002", 234567, 0),       Regular("Oswald", "B001", 210000, 0),
        Regular("Pichler", "B002", 812345, 0),
    };
    {
        // An apprentice of 2026 (started after 2015): KV 1.67 / 1.68, PV 10.25 / 12.55, AV 1.15 each
        // (his share 0 up to 2,225); no chamber levy, UV, IESG or housing contribution.
        Expected e;
        e.name = "Lang";
        e.group = "B004";
        e.adjustments = "A03";
        e.current = 101234;
        e.special = 0;
        e.dn = Share(e.current, 167 + 1025 + 0);
        e.dg = Share(e.current, 168 + 1255 + 115);
        e.bvBase = 101234;
        e.bv = Share(e.bvBase, kBv);
        expected.push_back(e);
    }
    {
        // Marginal: no employee share; the employer pays the accident insurance of 1.10 %.
        Expected e;
        e.name = "Maier";
        e.group = "B032";
        e.current = 45678;
        e.special = 0;
        e.dn = 0;
        e.dg = Share(e.current, 110);
        e.bvBase = 45678;
        e.bv = Share(e.bvBase, kBv);
        expected.push_back(e);
    }
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.name < b.name; });

    WhenDialogShown noDialog(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) { d.reject(); });
    auto view = Open();
    EXPECT_FALSE(noDialog.ran()) << "the malus and fee dialog of the old statement";
    ASSERT_TRUE(view->ShowsMbgm());
    const TSpread& g = view->grid();
    EXPECT_EQ(g.value(1, 3), "Beitragsgrundlagen je Dienstnehmer (mBGM)");
    EXPECT_EQ(g.value(1, 4), "für den Beitragszeitraum 06.2026");
    EXPECT_EQ(g.value(1, 5), mbgm::TransferNote());
    ASSERT_EQ(view->MbgmLines().lines.size(), expected.size());
    long long total = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const int r = CSVBeitragsnachweisView::kMbgmFirstLineRow + static_cast<int>(i);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(g.value(1, r), e.name);
        EXPECT_EQ(g.value(2, r), insuranceNumbers.at(e.name));
        EXPECT_EQ(g.value(3, r), e.group);
        EXPECT_EQ(g.value(4, r), e.adjustments);
        EXPECT_EQ(Cents(g, 5, r), e.current);
        EXPECT_EQ(Cents(g, 6, r), e.special);
        EXPECT_EQ(Cents(g, 7, r), e.dn);
        EXPECT_EQ(Cents(g, 8, r), e.dg);
        EXPECT_EQ(Cents(g, 9, r), e.bvBase);
        EXPECT_EQ(Cents(g, 10, r), e.bv);
        EXPECT_EQ(Cents(g, 11, r), e.Total());
        total += e.Total();
    }
    const int totalRow = CSVBeitragsnachweisView::MbgmTotalRow(static_cast<int>(expected.size()));
    EXPECT_EQ(g.value(1, totalRow), "Summe Dienstgeber");
    EXPECT_EQ(Cents(g, 11, totalRow), total);
    EXPECT_EQ(view->MbgmLines().Total().Cents(), total);
    long long dn = 0, dg = 0, bv = 0;
    for (const Expected& e : expected) dn += e.dn, dg += e.dg, bv += e.bv;
    EXPECT_EQ(Cents(g, 7, totalRow), dn);
    EXPECT_EQ(Cents(g, 8, totalRow), dg);
    EXPECT_EQ(Cents(g, 10, totalRow), bv);

    TempFolder folder;
    const auto pdf = folder / "mbgm.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(view->OnCommand(701));
    }
    // The one box: the list, once made, offers to close the month (Nein by default).
    EXPECT_EQ(messages.texts(), std::vector<std::string>{month_closing::OfferQuestion(2026, 6)});
    std::string text;
    const int pages = std::atoi(pdfInfo(pdf, "Pages").c_str());
    for (int page = 1; page <= pages; ++page) {
        for (const std::string& line : pageLines(pdf, page)) text += line + "\n";
    }
    for (const std::string& part : {std::string("Beitragsgrundlagen je Dienstnehmer (mBGM)"), std::string("für den Beitragszeitraum 06.2026"),
                                    std::string("Werkzeugen der Sozialversicherung"), std::string("Summe Dienstgeber ") +
                                        g.formattedText(5, totalRow)}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
    EXPECT_NE(text.find(g.formattedText(11, totalRow)), std::string::npos) << g.formattedText(11, totalRow) << " in\n" << text;
    for (const Expected& e : expected) EXPECT_NE(text.find(e.name), std::string::npos) << e.name;
}

// The profit share is a special payment for SV: the list carries it among the special-payment
// bases, beside a holiday pay of the same month on the one base, at the special payments' rates.
TEST_F(MbgmListTest, AProfitShareIsListedAmongTheSpecialPaymentBases) {
    struct Case {
        const char* name;
        long long pay, holidayPay, profitShare;
    };
    const Case cases[] = {{"Auer", 345678, 0, 300000}, {"Binder", 345678, 345678, 123457}};
    for (const Case& c : cases) {
        const long id = Employee(c.name, 2, c.name[0] == 'A' ? "1234010180" : "2345020285");
        Store(id, 2026, 6, static_cast<double>(c.pay) / 100, [&c](CTarvCalc& calc) {
            calc.MVKasse = 1;
            calc.MVAbTag = 1;
            calc.MVAbMonat = 4;
            calc.MVAbJahr = 2010;
            calc.SZVarTab000 = static_cast<double>(c.holidayPay) / 100;
            calc.SZFixTab00 = static_cast<double>(2 * c.holidayPay) / 100;
            calc.Praemie[3] = static_cast<double>(c.profitShare) / 100;
        });
    }
    auto view = Open();
    ASSERT_TRUE(view->ShowsMbgm());
    const TSpread& g = view->grid();
    ASSERT_EQ(view->MbgmLines().lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Expected e = Regular(c.name, "B002", c.pay, c.holidayPay + c.profitShare);
        const int r = CSVBeitragsnachweisView::kMbgmFirstLineRow + static_cast<int>(i);
        EXPECT_EQ(g.value(1, r), e.name);
        EXPECT_EQ(Cents(g, 5, r), e.current);
        EXPECT_EQ(Cents(g, 6, r), e.special);
        EXPECT_EQ(Cents(g, 7, r), e.dn);
        EXPECT_EQ(Cents(g, 8, r), e.dg);
        EXPECT_EQ(Cents(g, 9, r), e.bvBase);
        EXPECT_EQ(Cents(g, 10, r), e.bv);
    }
}

// Once the month's mBGM list is made the clerk is asked whether to close the month; only Ja closes
// it and tells the window. A month without lines, a closed one and a month of the statement are
// not offered.
TEST_F(MbgmListTest, TheMadeListOffersToCloseTheMonth) {
    struct Case {
        const char* name;
        int month, year;
        const char* answer;
        std::vector<std::string> asked;
        bool closedAfter;
    };
    const std::string june = month_closing::OfferQuestion(2026, 6);
    const Case cases[] = {
        {"without lines", 5, 2026, nullptr, {}, false},
        {"Nein", 6, 2026, "&Nein", {june}, false},
        {"Ja", 6, 2026, "&Ja", {june}, true},
        {"closed already", 6, 2026, nullptr, {}, true},
        {"the statement of 2018", 12, 2018, nullptr, {}, false},
    };
    const long id = Employee("Auer", 2, "1234010180");
    StoreJune(id, 0, 345678);
    Store(id, 2018, 12, 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoosePeriod(c.month, c.year);
        int told = 0;
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        WhenDialogShown statement(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) { d.accept(); });
        {
            CSVBeitragsnachweisView view(g_Calc, ProgramCalculationRecords(),
                                         {"Moser Bau GmbH", "Zweigstelle", "4711", "Wien", "Mag. Wallner"}, nullptr,
                                         nullptr, [&told] { ++told; });
            view.OnInitialUpdate();
        }
        EXPECT_EQ(boxes.texts(), c.asked);
        EXPECT_EQ(closed_months::IsClosed(g_Db.GetDatabase(), c.year, c.month), c.closedAfter);
        EXPECT_EQ(told, c.answer != nullptr && std::string(c.answer) == "&Ja" ? 1 : 0);
        EXPECT_TRUE(unexpectedBoxes.empty() || unexpectedBoxes == boxes.texts());
        unexpectedBoxes.clear();
    }
    EXPECT_EQ(closed_months::ReadClosing(g_Db.GetDatabase(), 2026, 6)->user, "Mag. Wallner");
}

// Months up to 2018 keep the contribution statement; the open tab follows the period across 2019
// both ways.
TEST_F(MbgmListTest, MonthsUpTo2018KeepTheStatement) {
    ChoosePeriod(12, 2018);
    auto view = Open();
    const TSpread& g = view->grid();
    struct Step {
        int month, year;
        bool mbgm;
        const char* title;
        int columns;
    };
    const Step steps[] = {{12, 2018, false, "Beitragsnachweisung", 7},
                          {1, 2019, true, "Beitragsgrundlagen je Dienstnehmer (mBGM)", 11},
                          {12, 2018, false, "Beitragsnachweisung", 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.month) + "." + std::to_string(s.year));
        ChoosePeriod(s.month, s.year);
        view->RefreshPeriod(s.year, s.month);
        EXPECT_EQ(view->ShowsMbgm(), s.mbgm);
        EXPECT_EQ(g.value(1, 3), s.title);
        EXPECT_EQ(g.columnCount(), s.columns);
        EXPECT_EQ(g.rowCount() >= 61, !s.mbgm);
    }
}

}  // namespace
