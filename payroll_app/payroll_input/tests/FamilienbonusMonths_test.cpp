// The months of 2026 of a commuter in Vienna with two children, one turning 18 in the year, as the
// clerk keeps them: the commuter allowance entered on the employee sheet's payroll page and the
// children on its page "Kinder", the months stored by the calculation page and by the batch run,
// the payslip and the payroll account printed to PDF. Every figure is worked out here from the law
// of 2026 in whole cents and fractions, never from the calculator's tables; a colleague with the
// same commute, no children and a pay at the top of an AV band is kept alongside.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/ExactOracle.h"
#include "payroll_app/payroll_input/BatchRun.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CDnPage.h"
#include "payroll_app/shell/CKinderPage.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace {

using exact::Q;
using Strings = std::vector<std::string>;

// --- The law of 2026 for a salaried employee in Vienna (the project's law file, 2026 column) ---

constexpr long long kMaxBaseCents = 693000;                            // Höchstbeitragsgrundlage a month
constexpr std::array<long long, 3> kAvBandCents = {222500, 242700, 263000};  // AV share 0 / 1 / 2 % up to
constexpr long long kDnWithoutAvBp = 1807 - 295;                       // employee SV of current pay without AV
constexpr long long kAvBp = 295;
constexpr long long kViennaHousingBp = 25;                             // Vienna's housing contribution
constexpr std::array<long long, 6> kTariffLimits = {13539, 21992, 36458, 70365, 104859, 1000000};
constexpr std::array<long long, 5> kTariffRatesBp = {2000, 3000, 4000, 4800, 5000};
constexpr long long kWerbungskosten = 132;                             // annual lump sums off the tariff base
constexpr long long kVab = 496;                                        // Verkehrsabsetzbetrag
constexpr long long kVabRaise = 853 - 496, kRaiseFull = 15069, kRaiseTo = 16056;  // raised VAB for commuters
constexpr long long kSmallAllowance20To40Cents = 5800;                 // Pendlerpauschale a month, small, 20-40 km
constexpr long long kPendlereuroPerKm = 6;                             // a year, from 2026
constexpr long long kKilometre = 30;                                   // one-way distance for the Pendlereuro
constexpr long long kUnder18Cents = 16668, kFrom18Cents = 5834;        // Familienbonus Plus a month

// Anna, born 20.05.2008, full share, under 18 up to May; Ben, born 03.11.2015, half, shared with
// the mother.
long long FamilienbonusCents(int month) { return (month <= 5 ? kUnder18Cents : kFrom18Cents) + kUnder18Cents / 2; }

struct Month {
    long long gross, sv, taxBase, tax, fabo, pendlereuro, net;
};

long long AvShareBp(long long baseCents) {
    if (baseCents <= kAvBandCents[0]) return 0;
    if (baseCents <= kAvBandCents[1]) return 100;
    if (baseCents <= kAvBandCents[2]) return 200;
    return kAvBp;
}

Q Tariff(Q e) {
    Q tax = 0;
    for (std::size_t band = 0; band < 5; ++band) {
        const Q lower(kTariffLimits[band]);
        const Q upper(kTariffLimits[band + 1]);
        if (e <= lower) return tax;
        tax = tax + ((e < upper ? e : upper) - lower) * Q(kTariffRatesBp[band], 10000);
    }
    return e > Q(kTariffLimits[5]) ? tax + (e - Q(kTariffLimits[5])) * Q(55, 100) : tax;
}

// A month of 2026: the SV, the annualised tariff less the credits divided by 12 exactly, the
// Familienbonus Plus up to the tax of the month; halves away from zero.
Month Oracle(long long grossCents, long long familienbonusCents) {
    Month m{};
    m.gross = grossCents;
    const long long base = std::min(grossCents, kMaxBaseCents);
    m.sv = exact::Cents(exact::Euro(base) * Q(kDnWithoutAvBp + AvShareBp(base) + kViennaHousingBp, 10000));
    m.taxBase = std::max(grossCents - m.sv - kSmallAllowance20To40Cents, 0LL);
    const Q e = exact::Euro(12 * m.taxBase) - Q(kWerbungskosten);
    Q credits = Q(kVab) + Q(kKilometre * kPendlereuroPerKm);
    if (e < Q(kRaiseFull)) {
        credits = credits + Q(kVabRaise);
    } else if (e <= Q(kRaiseTo)) {
        credits = credits + Q(kVabRaise) - (e - Q(kRaiseFull)) * Q(kVabRaise, kRaiseTo - kRaiseFull);
    }
    Q annual = Tariff(e) - credits;
    if (annual < Q(0)) annual = 0;
    const long long monthly = exact::Cents(annual / Q(12));
    m.fabo = std::min(familienbonusCents, monthly);
    m.tax = monthly - m.fabo;
    m.pendlereuro = kKilometre * kPendlereuroPerKm * 100 / 12;
    m.net = grossCents - m.sv - m.tax;
    return m;
}

// An amount in cents as the prints show it: "1.234,56".
std::string German(long long cents) {
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ".");
    const long long rest = cents % 100;
    return whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

bool Holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

bool HasLine(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gross, employee SV, wage tax, net in cents, by employee and month.
using Stored = std::map<std::pair<long, int>, std::array<long long, 4>>;

}  // namespace

class FamilienbonusMonthsTest : public InputPageTest {
protected:
    Stored OnFile() {
        platform::dao::Statement read = g_Db.GetDatabase().prepare(
            "SELECT AdrId, Monat, Bruttobezug, SV, LSt, Nettobezug FROM Berechnungsergebnis WHERE Jahr = 2026");
        Stored stored;
        while (read.step()) {
            auto& row = stored[{static_cast<long>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1))}];
            for (int i = 0; i < 4; ++i) row[static_cast<std::size_t>(i)] = std::llround(read.columnDouble(2 + i) * 100);
        }
        return stored;
    }

    // The employee sheet run from the main window, the action inside its modal loop.
    void OnSheet(long id, const std::function<void(CAdrSheet&)>& action) {
        WhenDialogShown shown(CAdrSheet::staticMetaObject, [&](QDialog& dialog) {
            auto& sheet = static_cast<CAdrSheet&>(dialog);
            auto* list = sheet.AdrPage()->findChild<QTreeWidget*>("employeeList");
            for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) list->setCurrentItem(list->topLevelItem(i));
            }
            action(sheet);
            if (dialog.isVisible()) dialog.done(QDialog::Rejected);
        });
        CAdrSheet::RunModal(frame);
        EXPECT_TRUE(shown.ran());
    }

    static void Type(QLineEdit* edit, const char* text) {
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        if (*text == '\0') {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, QString::fromUtf8(text));
        }
    }

    // The small commuter allowance of 20 to 40 km and 30 km for the Pendlereuro (form L 34).
    void EnterCommuter(long id) {
        OnSheet(id, [](CAdrSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(sheet.DnPage()));
            CDnPage& page = *sheet.DnPage();
            page.findChild<QCheckBox*>("pendlerCheck")->click();
            ASSERT_FALSE(page.findChild<QCheckBox*>("oeffentlichCheck")->isChecked());
            ChooseIndex(*page.findChild<QComboBox*>("kilometerBox"), 1);
            Type(page.findChild<QLineEdit*>("kmEdit"), "30");
            ASSERT_TRUE(sheet.PressApply());
        });
    }

    // The two children of form E 30 on the page "Kinder".
    void EnterChildren(long id) {
        struct Typed {
            const char *name, *geburt;
            int prozentIndex;  // 0: 100 %, 1: 50 %
            const char* von;
        };
        OnSheet(id, [](CAdrSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()));
            CKinderPage& page = *sheet.KinderPage();
            bool first = true;
            for (const Typed& child : {Typed{"Anna", "20.05.2008", 0, "01.2024"}, Typed{"Ben", "03.11.2015", 1, "01.2026"}}) {
                if (!first) QTest::mouseClick(page.findChild<QPushButton*>("newChildButton"), Qt::LeftButton);
                first = false;
                Type(page.findChild<QLineEdit*>("nameEdit"), child.name);
                Type(page.findChild<QLineEdit*>("geburtEdit"), child.geburt);
                ChooseIndex(*page.findChild<QComboBox*>("prozentBox"), child.prozentIndex);
                Type(page.findChild<QLineEdit*>("vonEdit"), child.von);
                Type(page.findChild<QLineEdit*>("bisEdit"), "");
                QTest::mouseClick(page.findChild<QPushButton*>("saveChildButton"), Qt::LeftButton);
            }
            EXPECT_EQ(page.findChild<QTreeWidget*>("kinderList")->topLevelItemCount(), 2);
        });
    }
};

TEST_F(FamilienbonusMonthsTest, TheMonthsEnteredStoredAndPrintedHoldTheLawsFigures) {
    g_IniFile.m_nBundesland = 9;  // Vienna
    g_IniFile.m_nUBahn = 1;
    const auto employee = [](const char* name, double pay) {
        return [name, pay](CAdrRs& rs) {
            rs.Suchname = rs.Name1 = name;
            rs.Nation = "A";
            rs.Bezug = pay;
        };
    };
    // The father's pay well inside the bands; the colleague's the last cent of the 2 % AV share.
    const long father = AddEmployee(employee("Vater", 3600));
    const long colleague = AddEmployee(employee("Kollege", 2630));
    ChoosePeriod(1, 2026);  // the sheet offers the distance bands of the period
    for (const long id : {father, colleague}) EnterCommuter(id);
    EnterChildren(father);
    EXPECT_EQ(messages.texts(), Strings{});
    EXPECT_EQ(unexpectedBoxes, Strings{});
    page->LoadEmployeeList();

    const auto expected = [&](long id, int month) { return id == father ? Oracle(360000, FamilienbonusCents(month)) : Oracle(263000, 0); };
    const auto check = [&](const Stored& stored) {
        ASSERT_EQ(stored.size(), 24u);
        for (const long id : {father, colleague}) {
            for (int month = 1; month <= 12; ++month) {
                SCOPED_TRACE(std::string(id == father ? "father" : "colleague") + " month " + std::to_string(month));
                const Month x = expected(id, month);
                ASSERT_EQ(x.fabo, id == father ? FamilienbonusCents(month) : 0) << "tax enough for the whole bonus";
                EXPECT_EQ(stored.at({id, month}), (std::array<long long, 4>{x.gross, x.sv, x.tax, x.net}));
            }
        }
    };

    for (int month = 1; month <= 12; ++month) {
        ChoosePeriod(month, 2026);
        for (const long id : {father, colleague}) {
            ChooseEmployee(id);
            EXPECT_EQ(page->SaveCalculation(), 1) << month;
        }
        ChooseEmployee(-1);
    }
    const Stored byPage = OnFile();
    {
        SCOPED_TRACE("by page");
        check(byPage);
    }

    // The batch run computes the same months afresh.
    g_Db.GetDatabase().execute("DELETE FROM Berechnungsergebnis WHERE Jahr = 2026");
    g_Db.GetDatabase().execute("DELETE FROM Berechnungsbasis WHERE Jahr = 2026");
    for (int month = 1; month <= 12; ++month) {
        ChoosePeriod(month, 2026);
        BatchRun run(ProgramCalculationRecords(), BatchPeriodOf(g_Calc), {false, true});
        run.RunEmployees(true);
        EXPECT_EQ(run.StoredCount(), 2) << month;
    }
    {
        SCOPED_TRACE("by batch run");
        check(OnFile());
    }

    // The payslips of June, the first month with Anna's adult amount, printed to PDF.
    ChoosePeriod(6, 2026);
    TempFolder folder;
    const std::filesystem::path slips = folder.path() / "juni.pdf";
    {
        platform::ui::PdfPrintTarget target(slips);
        messages.queueAnswer(platform::ui::IDYES);
        frame->UpdateCommands();
        frame->GetCommand(cmd::PrintPayslips)->trigger();
    }
    ASSERT_EQ(pdfInfo(slips, "Pages"), "2");
    for (int p = 1; p <= 2; ++p) {
        const Strings lines = pageLines(slips, p);
        const long id = HasLine(lines, "Vater") ? father : colleague;
        SCOPED_TRACE(id == father ? "father's payslip" : "colleague's payslip");
        const Month x = expected(id, 6);
        const std::string gross = German(x.gross), sv = German(x.sv), tax = German(x.tax);
        for (const std::string& line : Strings{"Bruttobezug " + gross, "SV. Beitrag laufend " + gross + " " + sv + " " + sv,
                                        "Lohnsteuer laufend " + German(x.taxBase) + " " + tax + " " + tax,
                                        "Netto Auszahlungsbetrag " + German(x.net), "Pendlerpauschale 58,00",
                                        "Pendlereuro " + German(x.pendlereuro)}) {
            EXPECT_TRUE(HasLine(lines, line)) << line;
        }
        if (id == father) {
            EXPECT_TRUE(HasLine(lines, "Familienbonus Plus " + German(x.fabo)));
        } else {
            for (const std::string& line : lines) EXPECT_FALSE(Holds(line, "Familienbonus")) << line;
        }
    }
    EXPECT_EQ(messages.texts().size(), 1u) << "only the question before the print";

    // The father's payroll account of the year: each month's figures and the year's totals.
    ASSERT_TRUE(g_AdrRs.FindById(father, false));
    auto account = std::make_unique<CLohnkontoView>(g_Calc, ProgramCalculationRecords());
    account->OnInitialUpdate();
    const std::filesystem::path accountPdf = folder.path() / "lohnkonto.pdf";
    {
        platform::ui::PdfPrintTarget target(accountPdf);
        ASSERT_TRUE(account->PrintAccount());
    }
    // Each row a line: the year's total, then January to December.
    Strings accountLines;
    for (int p = 1; p <= std::atoi(pdfInfo(accountPdf, "Pages").c_str()); ++p) {
        for (const std::string& line : pageLines(accountPdf, p)) accountLines.push_back(line);
    }
    struct Row {
        const char* caption;
        long long Month::*amount;
    };
    const Row rows[] = {{"Bruttobezug ohne SB", &Month::gross}, {"Sozialversicherung", &Month::sv},
                        {"LSt - laufend", &Month::taxBase},     {"Lohnsteuer", &Month::tax},
                        {"Netto Auszahlung", &Month::net},      {"Pendlereuro", &Month::pendlereuro},
                        {"Familienbonus Plus", &Month::fabo}};
    for (const Row& row : rows) {
        long long total = 0;
        std::string months;
        for (int month = 1; month <= 12; ++month) {
            const long long amount = expected(father, month).*row.amount;
            total += amount;
            months += " " + German(amount);
        }
        const std::string line = row.caption + (" " + German(total)) + months;
        EXPECT_TRUE(HasLine(accountLines, line)) << line;
    }
    EXPECT_TRUE(HasLine(accountLines, "Pendlerpauschale 696,00 58,00 58,00 58,00 58,00 58,00 58,00 58,00 58,00 58,00 "
                                      "58,00 58,00 58,00"));
    EXPECT_EQ(unexpectedBoxes, Strings{});
}
