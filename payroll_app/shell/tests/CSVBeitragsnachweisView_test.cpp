#include "payroll_app/reports/CSVBeitragsnachweisView.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include <QAction>
#include <QComboBox>
#include "payroll_app/reports/CDgaListeView.h"
#include "payroll_app/reports/CSVBeitragsnachweisDlg.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/CCurrencyEdit.h"

using platform::ui::testing::WhenDialogShown;

namespace {

// Group rate as the statement computes it before the levies shown apart.
double GroupRate(int symbol, int period) {
    CTarvCalc c = g_Calc;
    c.SvSymbol = symbol;
    c.ParamZeitraum = period;
    c.NeuFoeg = 0;
    const int row = GetSVSymbolIndex(symbol, period);
    return c.GetSVProzent(row, true, false) + c.GetDGSVProzent(row, false);
}

class CSVBeitragsnachweisViewTest : public EmployerContributionTest {
protected:
    std::unique_ptr<CSVBeitragsnachweisView> Open() {
        auto view = std::make_unique<CSVBeitragsnachweisView>(
            g_Calc, ProgramCalculationRecords(), CSVBeitragsnachweisView::Client{"Moser Bau GmbH", "Zweigstelle", "4711", "Wien", ""},
            nullptr);
        view->OnInitialUpdate();
        return view;
    }
    // The statement opened with its dialog answered: with the recalculations billed in the month.
    std::unique_ptr<CSVBeitragsnachweisView> OpenWithRecalculations() {
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) {
            static_cast<CSVBeitragsnachweisDlg&>(d).RecalculationBox().setChecked(true);
            d.findChild<QPushButton*>("okButton")->click();
        });
        return Open();
    }
    // A user symbol whose group code is the first word of `text`; returns its code.
    int AddUserSymbol(const std::string& text, double dn, double dg) {
        g_SVSymboleRs.ResetFields();
        g_SVSymboleRs.Jahr = 2010;
        g_SVSymboleRs.Monat = 1;
        g_SVSymboleRs.Text = text;
        g_SVSymboleRs.DNSV = g_SVSymboleRs.DNSVSZ = dn;
        g_SVSymboleRs.DGSV = g_SVSymboleRs.DGSVSZ = dg;
        EXPECT_TRUE(g_SVSymboleRs.AddRecord(true));
        return 1000 + static_cast<int>(g_Db.GetDatabase().lastInsertId());
    }
    // Column 7 of the group and correction lines.
    static long long LinesCents(const TSpread& g, int lastRow) {
        long long sum = 0;
        for (int r = CSVBeitragsnachweisView::kFirstLineRow; r <= lastRow; ++r) sum += Cents(g.number(7, r).value_or(0));
        return sum;
    }
    // Employees `added` + 1 to `employees` with March 2018 stored, each in a group of its own
    // ("G01", "G02", ...).
    void AddEmployeesInOwnGroups(int& added, int employees) {
        for (int i = added + 1; i <= employees; ++i, ++added) {
            char text[32];
            std::snprintf(text, sizeof text, "G%02d Gruppe", i);
            const int code = AddUserSymbol(text, 15, 20);
            const long id = AddEmployee(text, [](CAdrRs& a) { a.SozStellung = 2; });
            Store(id, 2018, 3, 1000 + i, [code](CTarvCalc& c) { c.SvSymbol = code; });
        }
    }
    platform::ui::FixedClock today{QDate(2018, 4, 9)};
};

TEST_F(CSVBeitragsnachweisViewTest, AMonthWithoutRowsShowsTheEmptyFormWithoutADialog) {
    WhenDialogShown dialog(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog&) {});
    auto view = Open();
    const TSpread& g = view->grid();
    EXPECT_FALSE(dialog.ran());
    EXPECT_EQ(g.rowCount(), 61);
    EXPECT_EQ(g.value(1, 3), "Beitragsnachweisung");
    EXPECT_EQ(g.value(1, 4), "für den Beitragszeitraum 03.2018");
    EXPECT_EQ(g.value(7, 1), "Konto-Nr. 4711");
    EXPECT_EQ(g.value(1, 55), "Wien, den 09.04.2018");
    EXPECT_EQ(g.value(1, 51), "     0 Arbeiter");
    EXPECT_EQ(g.value(5, 52), "     0 Geringf. Besch. Angestellte");
    const char* levies[] = {"KU", "WF", "LK", "SW", "IE", "NB"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.value(6, 30 + i), levies[i]);
        EXPECT_EQ(Cents(g, 4, 30 + i), 0);
        EXPECT_EQ(Cents(g, 7, 30 + i), 0);
    }
    EXPECT_EQ(g.value(1, 8), "");
    EXPECT_EQ(Cents(g, 7, 43), 0);
}

TEST_F(CSVBeitragsnachweisViewTest, RowsThirtySevenToFortyTwoFollowTheYear) {
    struct Case {
        int year;
        const char* texts[6];
    } cases[] = {
        {2009, {"N35 Malus-Beiträge gem. Ampfg für Arbeiter", "N45 Malus-Beiträge gem. Ampfg für Angestellte",
                "N98 Summe der Beiträge z. Mitarbeitervorsorge", "N97 2,5% MV-Zuschlag", "N89 Summe der Service-Entgelte",
                "N99 Summe der Krankenscheingebühr"}},
        {2011, {"N35 Malus-Beiträge gem. Ampfg für Arbeiter", "N45 Malus-Beiträge gem. Ampfg für Angestellte",
                "N98 Summe der Beiträge z. Betrieblichen Vorsorge", "N97 2,5% BV-Zuschlag", "N89 Summe der Service-Entgelte",
                ""}},
        {2013, {"", "N98 Summe der Beiträge z. Betrieblichen Vorsorge", "N97 2,5% BV-Zuschlag",
                "N89 Summe der Service-Entgelte", "N80 Summe der Auflösungsabgabe", ""}},
    };
    for (const Case& c : cases) {
        ChoosePeriod(3, c.year);
        auto view = Open();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(view->grid().value(3, 37 + i), c.texts[i]) << c.year << " row " << 37 + i;
    }
}

TEST_F(CSVBeitragsnachweisViewTest, StoredMonthsMakeGroupLinesLeviesAndTheTotal) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 2; });
    const long maier = AddEmployee("Maier", [](CAdrRs& a) { a.SozStellung = 2; });
    Store(huber, 2018, 3, 2500, [](CTarvCalc& c) { c.SvSymbol = 1; });
    Store(maier, 2018, 3, 1500, [](CTarvCalc& c) { c.SvSymbol = 1; });
    WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) {
        auto& dialog = static_cast<CSVBeitragsnachweisDlg&>(d);
        EXPECT_FALSE(dialog.RecalculationBox().isChecked());
        EXPECT_FALSE(dialog.FeeField().isEnabled());
        d.findChild<QPushButton*>("okButton")->click();
    });
    auto view = Open();
    EXPECT_TRUE(ok.ran());
    const TSpread& g = view->grid();
    ASSERT_NE(g.value(1, 8), "");
    EXPECT_EQ(g.value(1, 8), g.value(6, 8));
    EXPECT_EQ(g.value(1, 9), "");  // both in one group
    EXPECT_EQ(Cents(g, 2, 8), 400000);
    EXPECT_EQ(Cents(g, 4, 8), Cents(g, 2, 8) + Cents(g, 3, 8));
    EXPECT_EQ(Cents(g, 7, 8), Cents(RoundValue(g.number(4, 8).value_or(0) * g.number(5, 8).value_or(0) * 0.01, 2)));
    EXPECT_EQ(g.value(3, 51), "     2 Angestellte");
    EXPECT_EQ(Cents(g, 2, 45), 400000);
    // Salaried employees owe the chamber levy on their current pay: 0.5 % of 4.000,00.
    EXPECT_EQ(Cents(g, 4, 30), 400000);
    EXPECT_EQ(Cents(g, 7, 30), 2000);
    long long total = LinesCents(g, 27);
    for (int r = 30; r <= 42; ++r) total += Cents(g.number(7, r).value_or(0));
    EXPECT_EQ(Cents(g, 7, 43), total);
}

TEST_F(CSVBeitragsnachweisViewTest, RecalculationsAloneMakeTheStatementAfterOk) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 2; });
    AddRecalculation(huber, 2018, 3, [](CTarvCalc& c) {
        c.AufrollungSVSymbolalt = 1;
        c.AufrollungSVSymbolneu = 1;
        c.AufrollungDGSVBemalt = 2000;
        c.AufrollungDGSVBemneu = 2300;
        c.AufrollungSVSZBemalt = 0;
        c.AufrollungSVSZBemneu = 0;
    });
    WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [](QDialog& d) {
        EXPECT_TRUE(static_cast<CSVBeitragsnachweisDlg&>(d).RecalculationBox().isChecked());
        d.findChild<QPushButton*>("okButton")->click();
    });
    auto view = Open();
    ASSERT_TRUE(ok.ran());
    EXPECT_TRUE(view->IncludesRecalculations());
    const TSpread& g = view->grid();
    EXPECT_EQ(Cents(g, 2, 8), 30000);  // 2.300 new less 2.000 old
    // A group met only here gets the rate of the month: salaried employees less KU, WF and IE.
    const int period = g_Calc.ParamZeitraum;
    EXPECT_NEAR(g.number(5, 8).value_or(0), GroupRate(1, period) - 0.5 - 1.0 - sv_statement::LevyRate(sv_statement::Levy::IE, period), 0.005);
    EXPECT_EQ(g.value(1, 9), "");
    EXPECT_EQ(g.value(3, 51), "     0 Angestellte");  // one off, one on
    EXPECT_EQ(Cents(g, 4, 30), 30000);
}

// The statement asks for its parameters on every refill. Each time the dialog starts as on the
// first: the amounts typed for the last statement are gone, only the fields of the statement's
// period take input, the check box is as the month presets it.
TEST_F(CSVBeitragsnachweisViewTest, EveryRefillAsksWithAFreshDialog) {
    ChoosePeriod(3, 2006);
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 1; });
    Store(huber, 2006, 3, 2000, [](CTarvCalc& c) { c.SvSymbol = 1; });
    Store(huber, 2010, 3, 2000, [](CTarvCalc& c) { c.SvSymbol = 1; });
    const QString zero = CSVBeitragsnachweisDlg(2006, 3).FeeField().text();
    // Row 37 takes the malus of workers (N35), row 42 the sick-note fee (N99).
    struct Run {
        int year;
        bool fieldsOpen;        // fee and malus take input in the statement's period
        double typed;           // typed into both, when open
        long long n35, n99;     // cents the statement then shows
    } const runs[] = {{2006, true, 100.5, 10050, 10050}, {2006, true, 0, 0, 0}, {2010, false, 0, 0, 0},
                      {2006, true, 7.25, 725, 725}};
    std::unique_ptr<CSVBeitragsnachweisView> view;
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.year) + " typed " + std::to_string(run.typed));
        ChoosePeriod(3, run.year);
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject, [&run, &zero](QDialog& d) {
            auto& dialog = static_cast<CSVBeitragsnachweisDlg&>(d);
            EXPECT_FALSE(dialog.RecalculationBox().isChecked());
            for (CCurrencyEdit* field : {&dialog.FeeField(), &dialog.MalusArbeiterField(), &dialog.MalusAngestellteField()}) {
                EXPECT_EQ(field->text(), zero);
                EXPECT_EQ(field->isEnabled(), run.fieldsOpen);
            }
            if (run.typed != 0) {
                dialog.FeeField().setValue(run.typed);
                dialog.MalusArbeiterField().setValue(run.typed);
            }
            d.findChild<QPushButton*>("okButton")->click();
        });
        if (!view) view = Open();
        else view->RefreshPeriod(run.year, 3);
        ASSERT_TRUE(ok.ran());
        const TSpread& g = view->grid();
        if (run.fieldsOpen) {
            EXPECT_EQ(Cents(g, 7, 37), run.n35);
            EXPECT_EQ(Cents(g, 7, 42), run.n99);
        }
        EXPECT_GT(Cents(g, 7, 43), 0);
    }
}

TEST_F(CSVBeitragsnachweisViewTest, MoreThanTwentyLinesGrowTheFormAndMoveEveryFixedRow) {
    long long expectedLines = 0;
    for (int i = 1; i <= 21; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "G%02d Gruppe", i);
        const int code = AddUserSymbol(text, 15, 20);
        const long id = AddEmployee(text, [](CAdrRs& a) { a.SozStellung = 2; });
        Store(id, 2018, 3, 1000 + i, [code](CTarvCalc& c) { c.SvSymbol = code; });
        expectedLines += 1;
    }
    WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                       [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
    auto view = Open();
    const TSpread& g = view->grid();
    EXPECT_EQ(view->ExtraRows(), 1);
    EXPECT_EQ(g.rowCount(), 62);
    EXPECT_EQ(g.value(1, 8), "G01");
    EXPECT_EQ(g.value(1, 28), "G21");
    EXPECT_EQ(Cents(g, 2, 28), 102100);
    EXPECT_EQ(g.value(2, 31), "Kammerumlage");
    EXPECT_EQ(g.value(6, 31), "KU");
    EXPECT_EQ(g.value(5, 44), "Gesamtsumme");
    EXPECT_EQ(g.value(1, 56), "Wien, den 09.04.2018");
    long long total = LinesCents(g, 28);
    for (int r = 31; r <= 43; ++r) total += Cents(g.number(7, r).value_or(0));
    EXPECT_EQ(Cents(g, 7, 44), total);
    EXPECT_GT(total, 0);
}

// On paper the head of the form (client, title, period, column heads) starts every page, and the
// total goes with the last group line above it, the levies and extras between, and the sums, the
// declaration and the place, date and signature after it: the rows from the one after the group
// lines to the end keep with the row before them, wherever the form has grown to.
TEST_F(CSVBeitragsnachweisViewTest, TheClosingBlockKeepsWithTheTotalOnPaper) {
    int added = 0;
    for (const int groups : {1, 23}) {
        SCOPED_TRACE(std::to_string(groups) + " groups");
        for (int i = added + 1; i <= groups; ++i, ++added) {
            char text[32];
            std::snprintf(text, sizeof text, "G%02d Gruppe", i);
            const int code = AddUserSymbol(text, 15, 20);
            const long id = AddEmployee(text, [](CAdrRs& a) { a.SozStellung = 2; });
            Store(id, 2018, 3, 1000 + i, [code](CTarvCalc& c) { c.SvSymbol = code; });
        }
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                           [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
        auto view = Open();
        const TSpread& g = view->grid();
        const int extra = view->ExtraRows();
        const int total = 43 + extra;
        ASSERT_EQ(g.value(5, total), "Gesamtsumme");
        ASSERT_EQ(g.value(7, 55 + extra), "Firmenstempel und Unterschrift");
        for (int r = 1; r <= g.rowCount(); ++r) {
            EXPECT_EQ(g.keepsWithPrevious(r), r > 27 + extra) << "row " << r;
            EXPECT_EQ(g.repeatsOnEveryPage(r), r < 8) << "row " << r;
        }
    }
}

TEST_F(CSVBeitragsnachweisViewTest, PrintsTheStatementAndKeepsItsFonts) {
    TempFolder folder;
    const auto pdf = folder / "nachweis.pdf";
    ChoosePeriod(8, 2014);
    auto view = Open();
    const QFont body = view->grid().cellFont(2, 30);
    const QFont title = view->grid().cellFont(1, 3);
    for (int run = 0; run < 2; ++run) {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(view->OnCommand(701));
        EXPECT_EQ(view->grid().cellFont(2, 30), body);
        EXPECT_EQ(view->grid().cellFont(1, 3), title);
    }
    std::string text;
    for (const std::string& line : pageLines(pdf, 1)) text += line + "\n";
    EXPECT_NE(text.find("Beitragsnachweisung"), std::string::npos);
    EXPECT_NE(text.find("für den Beitragszeitraum 08.2014"), std::string::npos);
}

// The form is one sheet on paper: title, period and client, the lines, the total, the declaration
// and the signature print on one page, for one employee as for thirty-two in groups of their own
// (twelve lines beyond the form's twenty).
TEST_F(CSVBeitragsnachweisViewTest, TheStatementPrintsOnOnePage) {
    TempFolder folder;
    int added = 0;
    for (const int employees : {1, 32}) {
        SCOPED_TRACE(std::to_string(employees) + " employees");
        AddEmployeesInOwnGroups(added, employees);
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                           [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
        auto view = Open();
        EXPECT_EQ(view->ExtraRows(), std::max(0, employees - 20));
        const auto pdf = folder / ("nachweis" + std::to_string(employees) + ".pdf");
        {
            platform::ui::PdfPrintTarget target(pdf);
            ASSERT_TRUE(view->OnCommand(701));
        }
        EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
        std::string text;
        for (const std::string& line : pageLines(pdf, 1)) text += line + "\n";
        for (const std::string& expected :
             {std::string("Beitragsnachweisung"), std::string("für den Beitragszeitraum 03.2018"), std::string("Moser Bau GmbH"),
              std::string("G01"), std::string(employees == 32 ? "G32" : "G01"), std::string("Gesamtsumme"),
              std::string("Die angegebenen Beitragsgrundlagen stimmen"), std::string("Firmenstempel und Unterschrift")}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
        }
    }
}

// Sixty groups make the form too long for one page at a readable size. The statement goes on over
// a further page, which starts again with the client, the title and the period; the total stands
// with the last group line and the levies above it, and the sums, the declaration and the signature
// follow it on the same page; no group line is lost or printed twice.
TEST_F(CSVBeitragsnachweisViewTest, AStatementTooLongForOnePageGoesOnUnderItsHeadAndKeepsTheTotalWithItsLines) {
    constexpr int kGroups = 60;
    int added = 0;
    AddEmployeesInOwnGroups(added, kGroups);
    WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                       [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
    auto view = Open();
    ASSERT_EQ(view->ExtraRows(), kGroups - 20);
    const std::string total = "Gesamtsumme " + view->grid().formattedText(7, 43 + view->ExtraRows());
    TempFolder folder;
    const auto pdf = folder / "nachweis.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        ASSERT_TRUE(view->OnCommand(701));
    }
    const int pages = std::atoi(pdfInfo(pdf, "Pages").c_str());
    ASSERT_GE(pages, 2);
    const QRegularExpression groupLine("^G(\\d\\d) ");
    std::map<int, int> printedGroups;  // group number -> times printed
    int totalPage = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<std::string> lines = pageLines(pdf, page);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        for (const char* head : {"Beitragsnachweisung", "für den Beitragszeitraum 03.2018", "Moser Bau GmbH", "Zweigstelle"}) {
            EXPECT_NE(text.find(head), std::string::npos) << head << " in\n" << text;
        }
        bool groupAbove = false;
        bool leviesAbove = false;
        for (const std::string& line : lines) {
            const QRegularExpressionMatch group = groupLine.match(QString::fromStdString(line));
            if (group.hasMatch()) {
                ++printedGroups[group.captured(1).toInt()];
                groupAbove = true;
            }
            if (line.rfind("Kammerumlage", 0) == 0) leviesAbove = true;
            if (line.rfind("Gesamtsumme", 0) == 0) {
                EXPECT_EQ(line, total);
                EXPECT_TRUE(groupAbove && leviesAbove) << "the total without the lines it sums above it in\n" << text;
                EXPECT_EQ(totalPage, 0) << "a second total";
                totalPage = page;
            }
        }
    }
    EXPECT_EQ(totalPage, pages);
    const std::vector<std::string> last = pageLines(pdf, pages);
    std::string lastText;
    for (const std::string& line : last) lastText += line + "\n";
    for (const char* closing : {"Summe Allg. BG", "Die angegebenen Beitragsgrundlagen stimmen", "In dieser Nachweisung",
                                "Arbeiter", "Wien, den 09.04.2018", "Firmenstempel und Unterschrift"}) {
        EXPECT_NE(lastText.find(closing), std::string::npos) << closing << " in\n" << lastText;
    }
    std::map<int, int> everyGroupOnce;
    for (int i = 1; i <= kGroups; ++i) everyGroupOnce[i] = 1;
    EXPECT_EQ(printedGroups, everyGroupOnce);
}

// A disk that runs full while the statement's PDF is finished: the clerk hears it once, and the
// PDF printed before stays as it was.
TEST_F(CSVBeitragsnachweisViewTest, AStatementCutShortByAFullDiskIsToldAndLeavesTheOldPdf) {
    TempFolder folder;
    ChoosePeriod(8, 2014);
    auto view = Open();
    {
        platform::ui::PdfPrintTarget target(folder / "ganz.pdf");
        ASSERT_TRUE(view->OnCommand(701));
    }
    ASSERT_EQ(messages.texts(), std::vector<std::string>{});
    const auto whole = static_cast<rlim_t>(std::filesystem::file_size(folder / "ganz.pdf"));
    const std::filesystem::path pdf = folder.write("nachweis.pdf", "alter Ausdruck");
    {
        platform::ui::PdfPrintTarget target(pdf);
        FileSizeLimit full(whole - 100);
        view->OnCommand(701);
    }
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Fehler beim Drucken"});
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "alter Ausdruck");
}

}  // namespace

namespace {

TEST_F(CSVBeitragsnachweisViewTest, FromJuly2014MarginalGroupsTakePointOneAndC14TakesItBack) {
    constexpr int kN14 = 170;  // "N14 Arbeiter gering SV. freie"
    ChoosePeriod(8, 2014);
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 1; });
    const long maier = AddEmployee("Maier", [](CAdrRs& a) { a.SozStellung = 1; });
    Store(huber, 2014, 8, 300, [](CTarvCalc& c) { c.SvSymbol = kN14; });
    // A recalculation billed in 08/2014 for 03/2014.
    ASSERT_NO_FATAL_FAILURE(AddRecalculation(
        maier, 2014, 8,
        [](CTarvCalc& r) {
            r.AufrollungSVSymbolalt = r.AufrollungSVSymbolneu = kN14;
            r.AufrollungDGSVBemalt = 300;
            r.AufrollungDGSVBemneu = 350;
        },
        3));
    auto view = OpenWithRecalculations();
    const TSpread& g = view->grid();
    ASSERT_EQ(g.value(1, 8), "N14");
    ASSERT_EQ(g.value(1, 9), "N14");  // the recalculated line, printed without "_UV"
    ASSERT_EQ(g.value(1, 10), "C14");
    EXPECT_EQ(g.value(6, 9), "N14");
    EXPECT_EQ(Cents(g, 2, 8), 30000);
    EXPECT_EQ(Cents(g, 2, 9), 5000);
    EXPECT_NEAR(g.number(5, 8).value_or(0), GroupRate(kN14, 201408) + 0.1, 0.005);
    EXPECT_NEAR(g.number(5, 9).value_or(0), GroupRate(kN14, 201401) + 0.1, 0.005);
    EXPECT_EQ(Cents(g, 2, 10), -35000);
    EXPECT_EQ(Cents(g, 4, 10), -35000);
    EXPECT_NEAR(g.number(5, 10).value_or(0), 0.1, 1e-9);
    EXPECT_EQ(Cents(g, 7, 10), -35);
    // Head counts: one current marginal worker, the recalculated one off and on again.
    EXPECT_EQ(g.value(5, 51), "     1 Geringf. Besch. Arbeiter");
}

TEST_F(CSVBeitragsnachweisViewTest, RegisteredViewOpensFromItsCommandAndHoldsThePeriod) {
    RegisterSvReports(*frame, g_Calc);
    frame->UpdateCommands();
    ASSERT_TRUE(frame->GetCommand(32827)->isEnabled());
    Run(32827);
    auto* view = frame->GetTabView()->findChild<CSVBeitragsnachweisView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->grid().value(1, 3), "Beitragsnachweisung");
    EXPECT_FALSE(frame->GetMonthBox()->isEnabled());
    EXPECT_FALSE(frame->GetYearBox()->isEnabled());
    frame->GetTabView()->CloseSvTabs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetTabView()->findChild<CSVBeitragsnachweisView*>(), nullptr);
    EXPECT_TRUE(frame->GetMonthBox()->isEnabled());
}

}  // namespace

namespace {

TEST_F(CSVBeitragsnachweisViewTest, TheSpecialUnemploymentBaseOfARecalculationFollowsItsOwnSymbol) {
    // A flat-rate symbol with a reduction at a low special base, and a plain one.
    CTarvCalc probe = g_Calc;
    int flat = -1;
    for (int code = 0; code <= 200 && flat < 0; ++code) {
        probe.SvSymbol = code;
        if (probe.IsSVPauschaliert() == 1 && probe.GetAVMinderung(500, code) == 3) flat = code;
    }
    ASSERT_GE(flat, 0);
    probe.SvSymbol = 1;
    ASSERT_EQ(probe.IsSVPauschaliert(), 0);
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.SozStellung = 2; });
    const long maier = AddEmployee("Maier", [](CAdrRs& a) { a.SozStellung = 2; });
    Store(huber, 2018, 3, 2500, [](CTarvCalc& c) { c.SvSymbol = 1; });  // the last stored month: not flat-rate
    ASSERT_NO_FATAL_FAILURE(AddRecalculation(
        maier, 2018, 3,
        [flat](CTarvCalc& r) {
            r.AufrollungSVSymbolalt = static_cast<std::int16_t>(flat);
            r.AufrollungSVSymbolneu = 1;
            r.AufrollungAVSZBemAlt = 500;
        },
        1));
    auto view = OpenWithRecalculations();
    const TSpread& g = view->grid();
    int n25a = 0;
    for (int row = 8; row <= 27; ++row) {
        if (g.value(1, row) == "N25a") n25a = row;
    }
    ASSERT_GT(n25a, 0);
    // Taken off in the old-values step, so the line gives it back.
    EXPECT_EQ(Cents(g, 3, n25a), 50000);
}

}  // namespace

namespace {

// The statement is what the employer pays the fund for the month: its total must be the SV and
// provident-fund shares that the yearly employer-contribution list recomputes from the same
// stored months. Each case stores its employees in a month of its own. The form rounds each
// group's amount, the list each employee's; the pays are chosen so that neither side rounds away
// half a cent.
TEST_F(CSVBeitragsnachweisViewTest, TheTotalIsWhatTheStoredEmployeesOweForSvAndBv) {
    constexpr int kAngestellter = 0, kArbeiter = 20, kGeringfuegig = 10;
    struct Person {
        int sozStellung, symbol;
        double pay, christmasPay = 0;
        bool provident = false;
    };
    struct Case {
        const char* name;
        int month;
        std::vector<Person> people;
    } cases[] = {
        {"the group's first employee reduced, a reduced worker, a full-rate employee",
         9,
         {{2, kAngestellter, 1660}, {1, kArbeiter, 1900}, {2, kAngestellter, 2300}}},
        {"the group's first employee at the full rate, then a reduced one",
         10,
         {{2, kAngestellter, 2300, 0, true}, {2, kAngestellter, 1700, 0, true}, {1, kArbeiter, 1300}}},
        {"a marginal employee beside reduced and full-rate ones",
         11,
         {{2, kAngestellter, 1400}, {2, kGeringfuegig, 400}, {2, kAngestellter, 3100, 0, true}}},
        {"December with Christmas pay",
         12,
         {{2, kAngestellter, 1660, 1660}, {1, kArbeiter, 1900, 1900, true}, {2, kAngestellter, 2300, 2300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        for (const Person& p : c.people) {
            const long id = AddEmployee("M" + std::to_string(c.month) + "-" + std::to_string(++n),
                                        [&p](CAdrRs& a) { a.SozStellung = static_cast<std::int16_t>(p.sozStellung); });
            Store(id, 2018, c.month, p.pay, [&p](CTarvCalc& m) {
                m.SvSymbol = static_cast<std::int16_t>(p.symbol);
                m.SZVarTab001 = p.christmasPay;
                m.MVKasse = p.provident ? 1 : 0;
            });
        }
        ChoosePeriod(c.month, 2018);
        WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                           [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
        auto statement = Open();
        ASSERT_TRUE(ok.ran());
        auto list = std::make_unique<CDgaListeView>(g_Calc, ProgramCalculationRecords(), "Moser Bau GmbH");
        list->OnInitialUpdate();
        const int block = 5 + 4 * (c.month - 1);
        const long long owed =
            Cents(list->grid(), 7, block) + Cents(list->grid(), 7, block + 1) + Cents(list->grid(), 7, block + 2);
        ASSERT_GT(owed, 0);
        EXPECT_EQ(Cents(statement->grid(), 7, 43), owed);
    }
}

// The reductions for low incomes are the N25 lines' business: a group is charged at the
// symbol's full rate whoever was met first in it.
TEST_F(CSVBeitragsnachweisViewTest, AGroupIsChargedAtTheFullRateAndTheReductionsStandInTheN25Lines) {
    ChoosePeriod(9, 2018);
    const long reduced = AddEmployee("Kern", [](CAdrRs& a) { a.SozStellung = 2; });
    const long worker = AddEmployee("Lang", [](CAdrRs& a) { a.SozStellung = 1; });
    const long full = AddEmployee("Moser", [](CAdrRs& a) { a.SozStellung = 2; });
    Store(reduced, 2018, 9, 1650, [](CTarvCalc& c) { c.SvSymbol = 0; });
    Store(worker, 2018, 9, 1900, [](CTarvCalc& c) { c.SvSymbol = 20; });
    Store(full, 2018, 9, 2300, [](CTarvCalc& c) { c.SvSymbol = 0; });
    WhenDialogShown ok(CSVBeitragsnachweisDlg::staticMetaObject,
                       [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
    auto view = Open();
    const TSpread& g = view->grid();
    const int period = g_Calc.ParamZeitraum;
    const double levies = 0.5 + 1.0 + sv_statement::LevyRate(sv_statement::Levy::IE, period);
    struct Line {
        const char* code;
        long long general;
        double rate;
    } expected[] = {
        {"D1", 395000, GroupRate(0, period) - levies},
        {"A1", 190000, GroupRate(20, period) - levies},
        {"N25b", -165000, 2},
        {"N25c", -190000, 1},
    };
    int row = CSVBeitragsnachweisView::kFirstLineRow;
    for (const Line& line : expected) {
        SCOPED_TRACE(line.code);
        EXPECT_EQ(g.value(1, row), line.code);
        EXPECT_EQ(Cents(g, 2, row), line.general);
        EXPECT_NEAR(g.number(5, row).value_or(0), line.rate, 0.005);
        ++row;
    }
    EXPECT_EQ(g.value(1, row), "");
}

}  // namespace
