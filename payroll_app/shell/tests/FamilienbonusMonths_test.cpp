// The months of 2026 of a commuter in Vienna with two children, one turning 18 in the year, as the
// clerk keeps them: the commuter allowance entered on the employee sheet's payroll page and the
// children on its page "Kinder", the months stored by the calculation page and by the batch run,
// the payslip and the payroll account printed to PDF. Every figure comes from the law's oracle of
// the calculator's sweeps (whole cents and fractions from the law of 2026, never from the
// calculator's tables); a colleague with the same commute, no children and a pay at the top of an
// AV band is kept alongside.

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
#include "payroll_app/core/calc/tests/Years2019Oracle.h"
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

// The commuter: the small allowance of 20 to 40 km (58,00 a month) and 30 km for the Pendlereuro.
constexpr years2019::Commuter kCommuter{1, 30};
// Anna, born 20.05.2008, full share, under 18 up to May; Ben, born 03.11.2015, half, shared with
// the mother.
const years2019::Family kFather{"Vater", false, {{200805, 100}, {201511, 50}}};
const years2019::Family kColleague{"Kollege", false, {}};

// A month of 2026 in Vienna by the law's oracle, no e-card fee charged.
struct Month {
    long long gross, sv, taxBase, tax, fabo, pendlereuro, net;
};
Month Oracle(long long grossCents, const years2019::Family& family, int month) {
    const years2019::LawYear& law = years2019::LawOf(2026);
    const years2019::Expected x = years2019::MonthOf(law, month, grossCents, kCommuter, family, years2019::kWien, 0);
    const long long pendlereuro = exact::Cents(Q(kCommuter.kilometre * years2019::PendlereuroPerKm(2026, month), 12));
    return {grossCents, x.sv, x.taxBase, x.tax, x.fabo, pendlereuro, x.net};
}

// The Familienbonus Plus of the father's month: the two children's amounts by age and share.
long long FamilienbonusCents(int month) { return years2019::FamilienbonusCents(years2019::LawOf(2026), kFather, 2026, month); }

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

    const auto expected = [&](long id, int month) { return id == father ? Oracle(360000, kFather, month) : Oracle(263000, kColleague, month); };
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
