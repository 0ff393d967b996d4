#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/shell/CDnAuswahl.h"
#include "payroll_app/reports/CDnAuswahlView.h"
#include "payroll_app/shell/CDnListeView.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/grid/GridAddress.h"
#include "platform/testing/PdfInspection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/PdfPrintTarget.h"

using platform::grid::headerColumn;
using platform::grid::headerRow;

namespace {

using Strings = std::vector<std::string>;

long long Cents(double amount) { return std::llround(amount * 100); }

// The ids of a list's entries, top to bottom.
std::vector<unsigned int> Ids(const QListWidget& list) {
    std::vector<unsigned int> ids;
    for (int row = 0; row < list.count(); ++row) ids.push_back(list.item(row)->data(Qt::UserRole).toUInt());
    return ids;
}

void Select(QListWidget& list, unsigned int id) {
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(Qt::UserRole).toUInt() == id) {
            list.setCurrentRow(row);
            return;
        }
    }
    FAIL() << "no entry " << id;
}

void ChooseMonth(QComboBox& box, int month) {
    box.setCurrentIndex(month - 1);
    emit box.activated(month - 1);
}

class EmployeeListTest : public PayrollDataTest {
protected:
    // The report on the chosen employees and months, filled as its tab does.
    std::unique_ptr<CDnListeView> MakeReport(std::vector<unsigned int> ids, int from, int to) {
        auto view = std::make_unique<CDnListeView>(std::move(ids), from, to, g_Calc, ProgramCalculationRecords(),
                                                   "Moser Bau GmbH");
        view->resize(900, 700);
        view->OnInitialUpdate();
        return view;
    }

    static std::string Text(CDnListeView& view, int column, int row) { return view.grid().value(column, row); }
    static double Number(CDnListeView& view, int column, int row) {
        return view.grid().number(column, row).value_or(-999999);
    }
};

}  // namespace

TEST_F(EmployeeListTest, TheSelectionKeepsTheMonthRangeInOrder) {
    struct Row {
        const char* name;
        int from, to;     // chosen in this order: first month, then last month
        bool lastFirst;   // the last month is chosen first
        int wantFrom, wantTo;
    };
    const Row rows[] = {
        {"April first while the last is February", 4, 2, true, 4, 4},
        {"last month before the first", 5, 3, false, 3, 3},
        {"a range in order", 2, 6, false, 2, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<unsigned int> ids;
        CDnAuswahl dialog(ids, g_AdrRs, g_Calc);
        EXPECT_EQ(dialog.FromBox()->currentText().toStdString(), "März");
        EXPECT_EQ(dialog.FromBox()->itemText(0).toStdString(), "Januar");
        if (row.lastFirst) {
            ChooseMonth(*dialog.ToBox(), row.to);
            ChooseMonth(*dialog.FromBox(), row.from);
        } else {
            ChooseMonth(*dialog.FromBox(), row.from);
            ChooseMonth(*dialog.ToBox(), row.to);
        }
        EXPECT_EQ(dialog.FromBox()->currentIndex() + 1, row.wantFrom);
        EXPECT_EQ(dialog.ToBox()->currentIndex() + 1, row.wantTo);
    }
}

TEST_F(EmployeeListTest, TheSelectionsButtonsFollowTheLists) {
    const auto berger = static_cast<unsigned int>(AddEmployee("Berger"));
    const auto aigner = static_cast<unsigned int>(AddEmployee("Aigner"));
    std::vector<unsigned int> ids{99};
    CDnAuswahl dialog(ids, g_AdrRs, g_Calc);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* add = dialog.findChild<QPushButton*>("addButton");
    auto* addAll = dialog.findChild<QPushButton*>("addAllButton");
    auto* remove = dialog.findChild<QPushButton*>("removeButton");
    auto* removeAll = dialog.findChild<QPushButton*>("removeAllButton");
    auto* ok = dialog.findChild<QPushButton*>("okButton");
    struct Row {
        const char* name;
        std::function<void()> act;
        bool add, addAll, remove, removeAll, ok;
    };
    const Row rows[] = {
        {"at the start", [] {}, false, true, false, false, false},
        {"an available employee selected", [&] { Select(*dialog.AvailableList(), berger); }, true, true, false, false,
         false},
        {"moved over", [&] { add->click(); }, false, true, false, true, true},
        {"the chosen one selected", [&] { Select(*dialog.ChosenList(), berger); }, false, true, true, true, true},
        {"selecting the other list clears this one", [&] { Select(*dialog.AvailableList(), aigner); }, true, true,
         false, true, true},
        {"all moved over", [&] { addAll->click(); }, false, false, false, true, true},
        {"all moved back", [&] { removeAll->click(); }, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_EQ(add->isEnabled(), row.add);
        EXPECT_EQ(addAll->isEnabled(), row.addAll);
        EXPECT_EQ(remove->isEnabled(), row.remove);
        EXPECT_EQ(removeAll->isEnabled(), row.removeAll);
        EXPECT_EQ(ok->isEnabled(), row.ok);
    }
    // Both lists keep the employees in the order of the employee list, whatever the order of moving.
    EXPECT_EQ(Ids(*dialog.AvailableList()), (std::vector<unsigned int>{aigner, berger}));
    Select(*dialog.AvailableList(), berger);
    add->click();
    // A double click moves an entry as ">" does.
    QWidget* viewport = dialog.AvailableList()->viewport();
    const QPoint first = dialog.AvailableList()->visualItemRect(dialog.AvailableList()->item(0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, first);
    ChooseMonth(*dialog.FromBox(), 2);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Ids(*dialog.ChosenList()), (std::vector<unsigned int>{aigner, berger}));
    EXPECT_EQ(ids, (std::vector<unsigned int>{aigner, berger}));
    EXPECT_EQ(dialog.GetVonMonat(), 2);
    EXPECT_EQ(dialog.GetBisMonat(), 3);
}

TEST_F(EmployeeListTest, TheCommandRunsTheSelectionAndOpensOrClosesTheList) {
    const auto berger = static_cast<unsigned int>(AddEmployee("Berger"));
    StoreMonth(berger, 2018, 3, 2500);
    {
        WhenDialogShown shown(CDnAuswahl::staticMetaObject, [&](QDialog& d) {
            auto& dialog = static_cast<CDnAuswahl&>(d);
            Select(*dialog.AvailableList(), berger);
            dialog.findChild<QPushButton*>("addButton")->click();
            dialog.findChild<QPushButton*>("okButton")->click();
        });
        Run(cmd::Dienstnehmerliste);
        EXPECT_TRUE(shown.ran());
    }
    CVenzaTabView& tabs = *frame->GetTabView();
    EXPECT_EQ(tabs.m_arrSelectedEmployees, std::vector<unsigned int>{berger});
    EXPECT_EQ(tabs.m_nVonMonat, 3);
    auto* view = qobject_cast<CDnListeView*>(tabs.GetView(ReportTab::Dienstnehmerliste));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->grid().value(2, 1), "Berger");

    // Print and copy of the main window reach the report first.
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "liste.pdf";
    {
        platform::ui::PdfPrintTarget target(pdf);
        Run(cmd::Print);
    }
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Dienstnehmerliste");
    std::unique_ptr<QMenu> menu(frame->BuildContextMenu(frame));
    ASSERT_EQ(menu->actions().front()->data().toInt(), cmd::ContextCopy);
    EXPECT_TRUE(menu->actions().front()->isEnabled());

    WhenDialogShown again(CDnAuswahl::staticMetaObject, [](QDialog&) {});
    Run(cmd::Dienstnehmerliste);
    EXPECT_FALSE(again.ran());
    EXPECT_EQ(tabs.GetView(ReportTab::Dienstnehmerliste), nullptr);
}

TEST_F(EmployeeListTest, TheTitleNamesTheMonthsAndTheFundByYear) {
    EXPECT_EQ(CDnListeView::Title(1, 3, 2018), "Dienstnehmerliste 01 bis 03.2018");
    EXPECT_EQ(CDnListeView::Title(3, 3, 2018), "Dienstnehmerliste für 03.2018");

    struct Row {
        int year;
        const char* fund;
    };
    for (const Row row : {Row{2009, "   MV-Kasse"}, Row{2010, "   BV-Kasse"}}) {
        SCOPED_TRACE(row.year);
        ChoosePeriod(3, row.year);
        const auto view = MakeReport({}, 1, 3);
        EXPECT_EQ(Text(*view, headerColumn(2), 39), row.fund);
        EXPECT_EQ(Text(*view, headerColumn(2), 0), CDnListeView::Title(1, 3, row.year));
        EXPECT_EQ(Text(*view, headerColumn(2), headerRow(2)), "Moser Bau GmbH");
    }
}

TEST_F(EmployeeListTest, OneEmployeesColumnEqualsTheTotalButForTheSoleEarner) {
    const long berger = AddEmployee("Berger");
    StoreMonth(berger, 2018, 2, 2300, 1);
    StoreMonth(berger, 2018, 3, 2450.75, 1);
    const long leer = AddEmployee("Leer");

    struct Row {
        const char* name;
        long id;
        const char* shown;
        const char* soleEarner;
        bool zeros;
    };
    const Row rows[] = {
        {"stored months", berger, "Berger", "Ja", false},
        {"no stored months", leer, "Leer", "Nein", true},
        {"an unknown id", 9999, "Unbekannt", "Nein", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto view = MakeReport({static_cast<unsigned int>(row.id)}, 1, 3);
        EXPECT_EQ(view->grid().columnCount(), 2);
        EXPECT_EQ(Text(*view, 1, 1), "Gesamt");
        EXPECT_EQ(Text(*view, 2, 1), row.shown);
        EXPECT_EQ(Text(*view, 2, kEmployeeListSoleEarnerRow), row.soleEarner);
        EXPECT_EQ(Text(*view, 1, kEmployeeListSoleEarnerRow), "");
        for (const int r : kEmployeeListValueRows) {
            if (r == kEmployeeListSoleEarnerRow) continue;
            SCOPED_TRACE(r);
            EXPECT_EQ(Cents(Number(*view, 1, r)), Cents(Number(*view, 2, r)));
            if (row.zeros) {
                EXPECT_EQ(Cents(Number(*view, 2, r)), 0);
            }
        }
        if (!row.zeros) {
            EXPECT_GT(Number(*view, 2, 25), 0);
        }
    }
}

TEST_F(EmployeeListTest, TheColumnsSumTheRecomputedMonthsAndTheFirstTotalsThem) {
    const long aigner = AddEmployee("Aigner");
    const long berger = AddEmployee("Berger");
    std::map<long, std::map<int, double>> expected;
    int n = 0;
    for (long id : {aigner, berger}) {
        for (int month : {1, 2, 3}) {
            CTarvCalc c = StoreMonth(id, 2018, month, 1900 + 310.55 * ++n);
            expected[id][14] += c.CalcBruttobezug(false);
            expected[id][17] += c.GetSVGesamt();
            expected[id][18] += c.LSt + c.GetLStSZ() + c.LStSonstBezuege;
            expected[id][23] += c.CalcAbzuegeGesamt();
            expected[id][25] += c.CalcNettobezug();
        }
        StoreMonth(id, 2018, 4, 5000);  // outside the range
    }
    const CTarvCalc before = g_Calc;
    const auto view = MakeReport({static_cast<unsigned int>(berger), static_cast<unsigned int>(aigner)}, 1, 3);
    for (int row : {14, 17, 18, 23, 25}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cents(Number(*view, 2, row)), Cents(expected[berger][row]));
        EXPECT_EQ(Cents(Number(*view, 3, row)), Cents(expected[aigner][row]));
        EXPECT_EQ(Cents(Number(*view, 1, row)), Cents(expected[berger][row] + expected[aigner][row]));
    }
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), Strings{});
}

TEST_F(EmployeeListTest, ThePrintHoldsTitleClientAndTheDayOfPrinting) {
    const long berger = AddEmployee("Berger");
    StoreMonth(berger, 2018, 3, 2500);
    const auto view = MakeReport({static_cast<unsigned int>(berger)}, 3, 3);
    TempFolder folder;
    const std::filesystem::path pdf = folder.path() / "liste.pdf";
    platform::ui::FixedClock clock(QDate(2019, 1, 7));
    platform::ui::PdfPrintTarget target(pdf);
    ASSERT_TRUE(view->IsCommandEnabled(701));
    ASSERT_TRUE(view->OnCommand(701));
    std::string text;
    for (const std::string& line : pageLines(pdf, 1)) text += line + "\n";
    EXPECT_NE(text.find("Dienstnehmerliste für 03.2018"), std::string::npos) << text;
    EXPECT_NE(text.find("Moser Bau GmbH"), std::string::npos) << text;
    EXPECT_NE(text.find("Druckdatum: 07.01.2019"), std::string::npos) << text;
    EXPECT_NE(text.find("Berger"), std::string::npos) << text;
}

TEST_F(EmployeeListTest, TheListPaneSelectsAndReadsItsEmployee) {
    const long aigner = AddEmployee("Aigner");
    const long berger = AddEmployee("Berger");
    CDnAuswahlView pane(g_AdrRs, g_Calc);
    QSignalSpy chosen(&pane, &CDnAuswahlView::employeeChosen);

    pane.FillAndSelect(2018, berger);
    EXPECT_EQ(pane.currentItem()->text(0).toStdString(), "Berger");
    EXPECT_EQ(g_AdrRs.Id, berger);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 1);

    pane.FillAndSelect(2018, -1);
    EXPECT_EQ(pane.currentItem()->text(0).toStdString(), "Aigner");
    EXPECT_EQ(g_AdrRs.Id, aigner);
    EXPECT_EQ(chosen.count(), 0);

    // The user's choice is told with its index.
    pane.setCurrentItem(pane.topLevelItem(1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(g_AdrRs.Id, berger);
}
