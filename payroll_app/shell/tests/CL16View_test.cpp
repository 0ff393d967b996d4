#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/reports/CDnAuswahlView.h"
#include "payroll_app/reports/CL16BaseView.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/reports/L16Views.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/PdfPrintTarget.h"

using calc_test::ChangedFields;

namespace {

constexpr int kL16Command = 32820;

class L16ViewTest : public EmployerContributionTest {
protected:
    // The form of the employee as its pane shows it first, for the program's year.
    std::unique_ptr<CL16View> Form(long adrId) {
        EXPECT_TRUE(g_AdrRs.FindById(adrId, false));
        auto view = std::make_unique<CL16View>(g_Calc, ProgramCalculationRecords());
        view->resize(1200, 900);
        view->OnInitialUpdate();
        return view;
    }
    // Chooses the year in the command bar and fills the form with it, as the list does.
    void FillYear(CL16View& view, int year) {
        ChooseYear(year);
        ASSERT_TRUE(g_AdrRs.FindById(employee, false));
        view.FillForm(year);
    }
    void ChooseYear(int year) {
        // The year box starts at 2002; the calculation window may still hold an earlier year.
        if (frame->GetYearBox()->findData(year) >= 0) {
            ChoosePeriod(3, year);
        } else {
            g_Calc.SetAbrechnungsjahr(year);
        }
    }
    // Every cell's text, a line per row, for comparing two forms whole.
    static std::vector<std::string> FormRows(const CL16View& view) {
        const TSpread& g = view.grid();
        std::vector<std::string> rows;
        for (int row = 1; row <= g.rowCount(); ++row) {
            std::string text;
            for (int column = 1; column <= g.columnCount(); ++column) text += g.value(column, row) + '|';
            rows.push_back(text);
        }
        return rows;
    }
    static std::string Text(const CL16View& view, int column, int row) { return view.grid().value(column, row); }

    long employee = 0;
    platform::ui::FixedClock today{QDate(2019, 2, 11)};
};

TEST_F(L16ViewTest, PeriodRunsFromTheEntryInTheYearToTheExitOrTheEndOfTheYear) {
    struct Case {
        const char* name;
        const char* entry;
        const char* exit;  // nullptr: still employed
        const char* period;
    } const cases[] = {
        {"entry and exit in the year", "15.03.2018", "20.09.2018", "vom 15.03.2018 bis 20.09.2018"},
        {"no exit", "15.03.2018", nullptr, "vom 15.03.2018 bis 31.12.2018"},
        {"entered earlier, leaves next year", "01.04.2010", "20.09.2019", "vom 01.01.2018 bis 31.12.2018"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = AddEmployee(c.name, [&c](CAdrRs& a) {
            a.Eintritt = c.entry;
            if (c.exit) {
                a.Austritt = c.exit;
                a.Ausgetreten = 1;
            }
        });
        auto view = Form(id);
        EXPECT_EQ(Text(*view, 1, 1), "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum");
        EXPECT_EQ(Text(*view, 1, 3), c.period);
    }
}

TEST_F(L16ViewTest, ChangingTheYearAcross2003RedrawsTheLayoutBeforeFilling) {
    employee = AddEmployee("Huber", [](CAdrRs& a) { a.Eintritt = "01.02.1999"; });
    auto view = Form(employee);
    CL16SpreadView reference;
    reference.LayoutForm(2002);
    const int rows2002 = reference.grid().rowCount();
    reference.LayoutForm(2004);
    const int rows2004 = reference.grid().rowCount();
    ASSERT_NE(rows2002, rows2004);

    FillYear(*view, 2002);
    EXPECT_EQ(view->grid().rowCount(), rows2002);
    EXPECT_EQ(Text(*view, 1, 1), "Lohnzettel für den Zeitraum vom");
    EXPECT_EQ(Text(*view, 1, 3), "01.01.2002 bis 31.12.2002");
    FillYear(*view, 2004);
    EXPECT_EQ(view->grid().rowCount(), rows2004);
    EXPECT_EQ(Text(*view, 1, 1), "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum");
    EXPECT_EQ(Text(*view, 1, 3), "vom 01.01.2004 bis 31.12.2004");
    EXPECT_EQ(view->m_nLetztesJahr, 2004);
}

TEST_F(L16ViewTest, ChangingTheYearShowsTheSameFormAsOneOpenedOnTheNewYear) {
    employee = AddEmployee("Huber", [](CAdrRs& a) {
        a.Eintritt = "01.02.1999";
        a.Svnummer2 = "9876010170";
        a.Kinder = 1;
    });
    for (int year : {2001, 2002, 2003, 2004, 2006, 2010, 2013, 2015, 2016, 2018}) Store(employee, year, 3, 1000 + year);
    struct Case {
        int from, to;
    } const cases[] = {{2010, 2018}, {2018, 2010}, {2015, 2018}, {2018, 2013}, {2002, 2015}, {2018, 2001},
                       {2001, 2002}, {2006, 2010}, {2010, 2006}, {2003, 2004}, {2016, 2015}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        ChooseYear(c.from);
        auto changed = Form(employee);
        FillYear(*changed, c.to);
        auto fresh = Form(employee);
        const std::vector<std::string> got = FormRows(*changed);
        const std::vector<std::string> want = FormRows(*fresh);
        EXPECT_EQ(got.size(), want.size());
        for (std::size_t row = 0; row < std::min(got.size(), want.size()); ++row) {
            if (got[row] == want[row]) continue;
            ADD_FAILURE() << "row " << row + 1 << "\n got: " << got[row] << "\nwant: " << want[row];
            break;
        }
    }
}

TEST_F(L16ViewTest, FromTwentyThirteenTheIncreasedPensionerMarkerTakesThePartnersCell) {
    employee = AddEmployee("Huber", [](CAdrRs& a) {
        a.Eintritt = "01.02.1999";
        a.Svnummer2 = "9876010170";
        a.Kinder = 2;
    });
    auto view = Form(employee);
    FillYear(*view, 2010);
    EXPECT_EQ(Text(*view, 8, 9), "9876010170");
    EXPECT_EQ(Text(*view, 8, 10), "2");
    FillYear(*view, 2014);
    EXPECT_EQ(Text(*view, 8, 9), "N");
    EXPECT_EQ(Text(*view, 8, 11), "9876010170");
}

TEST_F(L16ViewTest, AHolidayCompensationShareMovesTheExitToTheMonthsEndFrom2001To2005) {
    struct Case {
        int year;
        const char* period;
    } const cases[] = {{2000, "vom 01.01.2000 bis 20.09.2000"},
                       {2003, "vom 01.01.2003 bis 30.09.2003"},
                       {2006, "vom 01.01.2006 bis 20.09.2006"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::string exit = "20.09." + std::to_string(c.year);
        employee = AddEmployee("Huber " + std::to_string(c.year), [&exit](CAdrRs& a) {
            a.Eintritt = "01.02.1999";
            a.Austritt = exit;
            a.Ausgetreten = 1;
        });
        Store(employee, c.year, 9, 2000, [](CTarvCalc& m) {
            m.ErsatzBrutto2Bezug = 1500;
            m.ErsatzBrutto1Bezug = 1000;
            m.ErsatzDavonSz = 500;
            m.UAUESVTage = 10;
        });
        auto view = Form(employee);
        FillYear(*view, c.year);
        if (c.year < 2002) {
            EXPECT_EQ(Text(*view, 1, 1), std::string("Lohnzettel für den Zeitraum ") + c.period);
        } else {
            EXPECT_EQ(Text(*view, 1, 3), c.period);
        }
    }
}

TEST_F(L16ViewTest, ANoticeCompensationInDecemberRunningIntoJanuaryShowsASecondPeriod) {
    employee = AddEmployee("Huber", [](CAdrRs& a) {
        a.Eintritt = "01.02.1999";
        a.Austritt = "31.12.2010";
        a.Ausgetreten = 1;
    });
    const CTarvCalc december = Store(employee, 2010, 12, 3000, [](CTarvCalc& m) {
        m.Kueent = 3000;
        m.KueentTage = 20;
    });
    ASSERT_GT(december.KueentSVBemessung, 0);
    auto view = Form(employee);
    FillYear(*view, 2010);
    // 31 billed days and 20 notice days: all 20 lie in January, so the whole notice base moves.
    EXPECT_EQ(view->m_dWert[27], 1);
    EXPECT_EQ(Cents(view->m_dWert[28]), Cents(december.KueentSVBemessung));
    EXPECT_EQ(Cents(view->grid(), 2, 76), Cents(december.KueentSVBemessung));
    EXPECT_EQ(Text(*view, 2, 58), "12 bis 12");
    EXPECT_EQ(Text(*view, 2, 73), "01 bis 01");
}

TEST_F(L16ViewTest, AnIncreasedPensionerDeductionFrom2013IsMarkedJ) {
    employee = AddEmployee("Huber", [](CAdrRs& a) {
        a.Eintritt = "01.02.1999";
        a.Svnummer2 = "9876010170";
    });
    const CTarvCalc march = Store(employee, 2014, 3, 900, [](CTarvCalc& m) {
        m.Pensionist = 1;
        m.Alleinverdiener = 1;
        m.Kinder = 0;
    });
    ASSERT_EQ(march.PensionistenabsetzbetragErhoeht, 1);
    auto view = Form(employee);
    FillYear(*view, 2014);
    EXPECT_EQ(Text(*view, 8, 9), "J");
    EXPECT_EQ(Text(*view, 8, 11), "9876010170");
}

// A schilling year's form carries whole schillings, the gross rounded down at ,50 and below: the
// year's groschen decide, so a year that adds up to ,51 shows the next schilling even where the
// months' amounts, added as doubles, land just below it.
TEST_F(L16ViewTest, SchillingGrossRoundsTheYearsExactGroschen) {
    employee = AddEmployee("Huber", [](CAdrRs& a) { a.Eintritt = "01.02.1999"; });
    const struct Case {
        double month, december;
        const char* gross;
    } cases[] = {
        {25000.02, 25000.29, "300001"},  // 300.000,51
        {25000.03, 25000.18, "300001"},  // 300.000,51
        {25000.05, 25000.96, "300002"},  // 300.001,51
        {25000.05, 25000.95, "300001"},  // 300.001,50: down
    };
    for (const Case& c : cases) {
        for (int month = 1; month <= 12; ++month) Store(employee, 2000, month, month == 12 ? c.december : c.month);
        ChooseYear(2000);
        auto view = Form(employee);
        FillYear(*view, 2000);
        EXPECT_EQ(Text(*view, 8, 12), c.gross) << c.month << " / " << c.december;
    }
}

TEST_F(L16ViewTest, FillingLeavesTheProgramCalculatorAsItWas) {
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 1, 2000);
    Store(huber, 2018, 2, 2500);
    // The program's calculator holds another month than the ones stored.
    ChoosePeriod(5, 2018);
    g_Calc.SetBezug(1234);
    const CTarvCalc before = g_Calc;
    auto view = Form(huber);
    EXPECT_EQ(ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_EQ(Cents(view->grid(), 8, 12), 450000);  // KZ 210: both months' gross
    EXPECT_EQ(view->m_dWert[26], 1);
    view->FillForm(2018);
    EXPECT_EQ(ChangedFields(before, g_Calc), std::vector<std::string>{});
    EXPECT_EQ(Cents(view->grid(), 8, 12), 450000);
}

// The form reads its year as of one moment: another user's store of two months in one
// transaction, made while the form is being filled, shows in it whole or not at all.
TEST_F(L16ViewTest, AnotherUsersStoreOfTwoMonthsDuringTheFillShowsWholeOrNotAtAll) {
    CountingEnvironment settings;
    CTarvCalc program(&settings);
    long huber = 0;
    ASSERT_NO_FATAL_FAILURE(ChooseEmployeeBilledThrough2026(program, huber));
    CL16View view(program, ProgramCalculationRecords());
    view.resize(1200, 900);
    view.OnInitialUpdate();
    ASSERT_EQ(Cents(view.m_dWert[0]), 3600000);  // the year's gross

    // Halfway through the next fill the other user bills January and December again at 4,000.00.
    OtherUserOnFile other(g_Db.GetDbFile(), kDbPassword);
    ASSERT_TRUE(other.ok);
    bool stored = false;
    ASSERT_NO_FATAL_FAILURE(BillTwoMonthsHalfwayThroughNextFill(settings, other, huber, stored));
    view.FillForm(2026);
    EXPECT_EQ(Cents(view.m_dWert[0]), stored ? 3800000 : 3600000) << "one of the two months shows the other user's store";
    // Stored after the fill, both show at the next.
    ASSERT_NO_FATAL_FAILURE(BillTwoMonthsAfterTheFill(settings, other, huber, stored));
    view.FillForm(2026);
    EXPECT_EQ(Cents(view.m_dWert[0]), 3800000);
    EXPECT_TRUE(other.db.Close(true));
}

TEST_F(L16ViewTest, PrintsThePeriodAndTheGrossToPdfWithoutAPreview) {
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 1, 2000);
    auto view = Form(huber);
    ASSERT_TRUE(view->IsCommandEnabled(701));
    ASSERT_TRUE(view->IsCommandEnabled(32859));
    TempFolder folder;
    const auto pdf = folder / "l16.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(view->OnCommand(701));
    }
    const std::string all = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    EXPECT_NE(all.find("vom 01.01.2018 bis 31.12.2018"), std::string::npos) << all;
    EXPECT_NE(all.find("2.000,00"), std::string::npos) << all;
}

// Printing the form makes the employee's L16 of the year: once it is out, the change log holds
// one row of it in a transaction of its own; a print that fails or is cancelled makes nothing, and
// a row that cannot be written is told once.
TEST_F(L16ViewTest, APrintedL16IsLoggedOnceAndOnlyWhenItIsOut) {
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 1, 2000);
    ChooseYear(2018);
    platform::dao::Database& db = g_Db.GetDatabase();
    const auto l16Rows = [&db] {
        std::vector<std::string> rows;
        for (const change_log::Row& r : change_log::ReadRows(db)) {
            if (r.kind != "L16") continue;
            rows.push_back(r.user + " | " + r.action + " | " + std::to_string(r.adrId) + " | " + r.whose.value_or("-") +
                           " | " + std::to_string(r.jahr) + "/" + std::to_string(r.monat) + " | " + r.field);
        }
        return rows;
    };
    const std::string made = "Huber | erstellt | " + std::to_string(huber) + " | Huber | 2018/0 | ";
    struct Case {
        const char* name;
        std::function<void(CL16View&, const std::filesystem::path&)> print;
        std::vector<std::string> logged;
        std::vector<std::string> boxes;  // a part of each box's text
    };
    const Case cases[] = {
        {"the print command",
         [](CL16View& v, const std::filesystem::path& pdf) {
             platform::ui::PdfPrintTarget target(pdf);
             EXPECT_TRUE(v.OnCommand(701));
         },
         {made},
         {}},
        {"printed twice: made twice",
         [](CL16View& v, const std::filesystem::path& pdf) {
             platform::ui::PdfPrintTarget target(pdf);
             EXPECT_TRUE(v.Print());
             EXPECT_TRUE(v.Print());
         },
         {made, made},
         {}},
        {"a print into a missing folder",
         [](CL16View& v, const std::filesystem::path& pdf) {
             platform::ui::PdfPrintTarget target(pdf.parent_path() / "fehlt" / "l16.pdf");
             EXPECT_FALSE(v.Print());
         },
         {},
         {"Fehler beim Drucken"}},
        {"a log that cannot be written",
         [&db](CL16View& v, const std::filesystem::path& pdf) {
             db.execute("CREATE TRIGGER Voll BEFORE INSERT ON Aenderungsprotokoll BEGIN SELECT RAISE(ABORT, 'voll'); END");
             platform::ui::PdfPrintTarget target(pdf);
             EXPECT_FALSE(v.Print());
             db.execute("DROP TRIGGER Voll");
         },
         {},
         {"Erweiterte Informationen anzeigen?"}},
        {"a form without an employee",
         [](CL16View& v, const std::filesystem::path& pdf) {
             v.SetEmployeeChosen(false);
             v.FillForm(2018);
             platform::ui::PdfPrintTarget target(pdf);
             EXPECT_TRUE(v.Print());
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = l16Rows();
        auto view = Form(huber);
        messages.clear();
        TempFolder folder;
        c.print(*view, folder / "l16.pdf");
        std::vector<std::string> logged = l16Rows();
        logged.erase(logged.begin(), logged.begin() + static_cast<std::ptrdiff_t>(before.size()));
        EXPECT_EQ(logged, c.logged);
        const std::vector<std::string> shown = messages.texts();
        ASSERT_EQ(shown.size(), c.boxes.size());
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i].find(c.boxes[i]), std::string::npos) << shown[i];
        const change_log::CheckResult check = change_log::Check(db, change_log::ReadSummary(db));
        EXPECT_TRUE(check.whole) << check.problem;
    }
}

// The list's own print command makes the L16 of the employee it has chosen.
TEST_F(L16ViewTest, TheListsPrintCommandLogsTheChosenEmployeesL16) {
    RegisterL16View(*frame, g_Calc);
    const long aigner = AddEmployee("Aigner");
    const long berger = AddEmployee("Berger");
    Store(aigner, 2018, 3, 2100);
    Store(berger, 2018, 3, 2300);
    frame->UpdateCommands();
    Run(kL16Command);
    auto* tab = dynamic_cast<CL16BaseView*>(frame->GetTabView()->GetView(ReportTab::L16));
    ASSERT_NE(tab, nullptr);
    auto* list = tab->findChild<CDnAuswahlView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(tab->Form()->grid().value(1, 6), "Aigner");
    TempFolder folder;
    {
        platform::ui::PdfPrintTarget target(folder / "l16.pdf");
        list->Print();
    }
    std::vector<std::pair<std::int32_t, int>> made;
    for (const change_log::Row& r : change_log::ReadRows(g_Db.GetDatabase())) {
        if (r.kind == "L16") made.emplace_back(r.adrId, r.jahr);
    }
    EXPECT_EQ(made, (std::vector<std::pair<std::int32_t, int>>{{static_cast<std::int32_t>(aigner), 2018}}));
}

TEST_F(L16ViewTest, TheTabCommandOpensTheSplitterAndThePeriodChangeRefillsIt) {
    RegisterL16View(*frame, g_Calc);
    const long huber = AddEmployee("Huber");
    Store(huber, 2018, 3, 2100);
    frame->UpdateCommands();
    ASSERT_TRUE(frame->GetCommand(kL16Command)->isEnabled());
    Run(kL16Command);
    auto* tab = dynamic_cast<CL16BaseView*>(frame->GetTabView()->GetView(ReportTab::L16));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(frame->GetTabView()->tabText(frame->GetTabView()->indexOf(tab)), QStringLiteral("L16"));
    EXPECT_TRUE(tab->IsCommandEnabled(701));
    EXPECT_TRUE(tab->IsCommandEnabled(32859));
    const TSpread& g = tab->Form()->grid();
    EXPECT_EQ(g.value(1, 6), "Huber");
    ASSERT_TRUE(tab->OnCommand(32859));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Huber")));
    {
        platform::ui::HelpRecorder help;
        QTest::keyClick(tab->Form(), Qt::Key_F1);
        EXPECT_EQ(help.topicIds(), std::vector<int>{280});
    }
    EXPECT_EQ(Cents(g, 8, 12), 210000);
    ChoosePeriod(3, 2017);
    EXPECT_EQ(g.value(1, 3), "vom 01.01.2017 bis 31.12.2017");
    EXPECT_EQ(Cents(g, 8, 12), 0);
    ChoosePeriod(3, 2018);
    EXPECT_EQ(Cents(g, 8, 12), 210000);
}

}  // namespace

namespace {

// Anna, born March 2008, in full; Ben, born May 2015, half with the other parent: the employee's
// master data (form E 30), which every computed month takes and the slip names.
void AddChildren(long adrId) {
    struct Kind { const char* name; std::int64_t born; const char* insurance; std::int64_t share; };
    for (const Kind& k : {Kind{"Anna Huber", 20080301, "1111010308", 100}, Kind{"Ben Huber", 20150515, "2222150515", 50}}) {
        platform::dao::Statement insert = g_Db.GetDatabase().prepare(
            "INSERT INTO Kinder (AdrId, Name, Geburtsdatum, Svnummer, Prozent, Von, Bis) VALUES (?, ?, ?, ?, ?, 0, 0)");
        insert.bind(1, platform::dao::Value(std::int64_t{adrId}));
        insert.bind(2, platform::dao::Value(std::string(k.name)));
        insert.bind(3, platform::dao::Value(k.born));
        insert.bind(4, platform::dao::Value(std::string(k.insurance)));
        insert.bind(5, platform::dao::Value(k.share));
        insert.execute();
    }
}

// From 2019 the slip carries the tax part only, with the Familienbonus Plus per child; its
// amounts are the sums of the year's stored months, to the cent.
TEST_F(L16ViewTest, TheSlipOf2026IsTheTaxPartWithTheFamilienbonusPerChildSummedFromTheStoredMonths) {
    employee = AddEmployee("Huber", [](CAdrRs& a) { a.Svnummer = "1234010180"; });
    ASSERT_TRUE(g_Db.GetDatabase().hasTable("Kinder"));
    AddChildren(employee);
    long long pays = 0, specials = 0, tax = 0, sv = 0, bonus = 0;
    for (int month = 1; month <= 12; ++month) {
        const long long pay = 300000 + 1234 * month;
        const long long special = month == 6 ? pay : 0;
        const CTarvCalc c = Store(employee, 2026, month, static_cast<double>(pay) / 100, [special, pay](CTarvCalc& m) {
            if (special > 0) {
                m.SZVarTab000 = static_cast<double>(special) / 100;
                m.SZFixTab00 = static_cast<double>(2 * pay) / 100;
            }
        });
        pays += pay;
        specials += special;
        tax += Cents(RoundValue(c.LSt, 2)) + Cents(RoundValue(c.GetLStSZ(), 2));
        sv += Cents(c.GetSVGesamt());
        bonus += Cents(c.Familienbonus);
    }
    ASSERT_GT(bonus, 0);
    ChooseYear(2026);
    auto view = Form(employee);
    const TSpread& g = view->grid();
    EXPECT_EQ(Text(*view, 1, 1), "Lohnzettel für den Zeitraum");
    EXPECT_EQ(Text(*view, 1, 3), "vom 01.01.2026 bis 31.12.2026");
    EXPECT_EQ(Cents(g, 8, 12), pays + specials);  // KZ 210
    EXPECT_EQ(Cents(g, 8, 15), specials);         // KZ 220, within the sixth
    EXPECT_EQ(Cents(g, 4, 17), sv);
    EXPECT_EQ(Cents(g, 4, 35), tax);
    // No social-insurance part: its bases are reported month by month.
    for (int row = 1; row <= g.rowCount(); ++row) {
        for (int column = 1; column <= g.columnCount(); ++column) {
            EXPECT_EQ(g.value(column, row).find("Sozialversicherungsrechtliche"), std::string::npos) << column << "," << row;
        }
    }
    const int f = CL16SpreadView::kFamilienbonusRow;
    EXPECT_EQ(Text(*view, 1, f), "Familienbonus Plus (Formular E 30)");
    struct Row {
        const char *name, *born, *insurance;
        long long full, half;
    };
    const Row rows[] = {{"Anna Huber", "03.2008", "1111010308", 12, 0}, {"Ben Huber", "05.2015", "2222150515", 0, 12}};
    for (int i = 0; i < 2; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Text(*view, 1, f + 2 + i), r.name);
        EXPECT_EQ(Text(*view, 2, f + 2 + i), r.born);
        EXPECT_EQ(Text(*view, 4, f + 2 + i), r.insurance);
        EXPECT_EQ(g.number(6, f + 2 + i).value_or(-1), r.full);
        EXPECT_EQ(g.number(7, f + 2 + i).value_or(-1), r.half);
    }
    EXPECT_EQ(Text(*view, 1, f + 4), "");
    EXPECT_EQ(Text(*view, 1, f + 12), "Berücksichtigter Familienbonus Plus");
    EXPECT_EQ(Cents(g, 8, f + 12), bonus);

    TempFolder folder;
    const auto pdf = folder / "l16.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(view->OnCommand(701));
    }
    const std::string all = commandOutput("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
    for (const std::string& part : {std::string("Lohnzettel für den Zeitraum"), std::string("Anna Huber"), std::string("Ben Huber"),
                                    g.formattedText(8, 12), g.formattedText(8, f + 12)}) {
        EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
    }
}

}  // namespace
