// The screens that show the rules of 2019 to 2026, each in the main window (or its dialog) on a
// 1024x768 screen: every label, field, check box and caption lies whole inside its parent and the
// screen, shows its text whole, and a grid lets the clerk scroll to every row and column it holds.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/CTarvSheet.h"
#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"
#include "payroll_app/reports/CLohnkontoView.h"
#include "payroll_app/reports/CSVBeitragsnachweisView.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CExtrasSheet.h"
#include "payroll_app/shell/CKinderPage.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/grid/CFPSpreadView.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/testing/WhenDialogShown.h"
#include "shared/ui/testing/ColumnBoxTexts.h"

using platform::testing::cutTexts;
using platform::testing::describe;
using platform::ui::testing::WhenDialogShown;

namespace {

const QRect kScreen(0, 0, 1024, 768);

// Inside a scroll area's contents a control may lie beyond what is on view: the clerk scrolls to it.
bool InScrolledContents(const QWidget& w, const QWidget& top) {
    for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(p)) return true;
    }
    return false;
}

// Every control shown that sticks out of its parent or out of the screen, one line each.
std::string OutsideParentOrScreen(QWidget& top) {
    std::string out;
    const QPoint origin = top.window()->mapToGlobal(QPoint(0, 0)) - top.window()->frameGeometry().topLeft();
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&top) || !w->parentWidget() || platform::testing::detail::insideOwnGrid(*w)) continue;
        if (!(w->inherits("QLabel") || w->inherits("QAbstractButton") || w->inherits("QLineEdit") ||
              w->inherits("QComboBox") || w->inherits("QGroupBox") || w->inherits("QAbstractSpinBox"))) {
            continue;
        }
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()->parentWidget())) continue;  // a list's own editor
        if (InScrolledContents(*w, top)) continue;
        const std::string name = platform::testing::detail::whereOf(*w).toStdString();
        if (!w->parentWidget()->rect().contains(w->geometry())) out += name + ": outside its parent\n";
        const QRect onScreen(w->window()->mapToGlobal(w->mapTo(w->window(), QPoint(0, 0))) - origin, w->size());
        if (!kScreen.contains(onScreen)) out += name + ": outside the screen\n";
    }
    return out;
}

// The rows and columns a grid holds that the clerk cannot scroll into view whole.
std::string UnreachableCells(CFPSpreadView& view) {
    CFPSpreadBaseWnd& grid = view.grid();
    std::string out;
    // The cells' area where the grid draws a cell's rectangle: in the grid's own coordinates.
    QRect client = grid.clientRect();
    for (QAbstractScrollArea* pane : grid.findChildren<QAbstractScrollArea*>()) {
        if (pane->isVisible() && pane->viewport()->size() == client.size()) {
            client.moveTopLeft(pane->viewport()->mapTo(&grid, QPoint(0, 0)));
            break;
        }
    }
    int first = 1;  // the first column shown
    while (first < grid.columnCount() && grid.columnWidth(first) == 0) ++first;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (grid.isRowHidden(row)) continue;
        grid.setActiveCell(first, row);
        QApplication::processEvents();
        const QRect cell = grid.cellRect(first, row);
        if (cell.isEmpty() || !client.contains(cell)) {
            out += "row " + std::to_string(row) + " at " + std::to_string(cell.top()) + "+" +
                   std::to_string(cell.height()) + " of " + std::to_string(client.height()) + "\n";
        }
    }
    for (int column = 1; column <= grid.columnCount(); ++column) {
        if (grid.columnWidth(column) == 0) continue;
        const int row = grid.frozenRows() + 1;
        grid.setActiveCell(column, row);
        QApplication::processEvents();
        const QRect cell = grid.cellRect(column, row);
        if (cell.isEmpty() || cell.left() < client.left() || cell.right() > client.right()) {
            out += "column " + std::to_string(column) + " at " + std::to_string(cell.left()) + "+" +
                   std::to_string(cell.width()) + " of " + std::to_string(client.width()) + "\n";
        }
    }
    return out;
}

}  // namespace

class SmallScreen2026Test : public InputPageTest {
protected:
    bool PageAlone() const override { return false; }

    void SetUp() override {
        InputPageTest::SetUp();
        g_IniFile.m_nBundesland = 9;  // Vienna
        employee = AddEmployee([](CAdrRs& rs) {
            rs.Suchname = "Berger-Hinterleitner";
            rs.Name1 = "Berger-Hinterleitner Maximilian";
            rs.Name2 = "Muster Handelsgesellschaft m.b.H.";
            rs.Nation = "A";
            rs.Plz = "2232";
            rs.Ort = "Deutsch-Wagram";
        });
        frame->setWindowState(Qt::WindowNoState);
        frame->show();
        // The main window as large as the screen, its frame included.
        const QSize decoration = frame->frameGeometry().size() - frame->size();
        frame->setGeometry(QRect(QPoint(decoration.width() / 2, decoration.height() / 2),
                                 QSize(1024, 768) - decoration));
        ChoosePeriod(6, 2026);
        ChooseEmployee(employee);
        messages.clear();
    }

    // The room the main window leaves its tab views on a 1024x768 screen.
    QSize ViewRoom() const {
        const QWidget* central = frame->centralWidget();
        return central ? central->size() : QSize(1024, 600);
    }

    // A grid view shown at that room: the texts beside it whole, every cell reachable.
    void ExpectGridWhole(CFPSpreadView& view) {
        view.resize(ViewRoom());
        view.show();
        platform::testing::detail::settle();
        EXPECT_GT(view.grid().rowCount(), 0);
        EXPECT_EQ(UnreachableCells(view), "");
        EXPECT_EQ(describe(cutTexts(view)), "");
    }

    void ExpectWhole(QWidget& shown) {
        EXPECT_EQ(describe(cutTexts(shown)), "");
        EXPECT_EQ(CutColumnTexts(shown), "");
        EXPECT_EQ(OutsideParentOrScreen(shown), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(*shown.window()), "");
    }

    long employee = 0;
};

TEST_F(SmallScreen2026Test, EveryScreenOfTheNewRulesIsWholeAt1024x768) {
    const struct {
        const char* name;
        std::function<void()> openAndCheck;
    } screens[] = {
        {"calculation page with the bonus fields and the line of tax-free bonuses",
         [this] {
             auto* sheet = dynamic_cast<CTarvSheet*>(frame->GetCalcWindow()->GetSheet());
             ASSERT_NE(sheet, nullptr);
             sheet->SetActivePage(0);
             // Bonuses as large as the fields take, so that the line of what is tax-free is at its longest.
             for (const char* name : {"mitarbeiterpraemieEdit", "gewinnbeteiligungEdit"}) {
                 auto* edit = Control<QLineEdit>(name);
                 ASSERT_NE(edit, nullptr) << name;
                 edit->selectAll();
                 QTest::keyClicks(edit, QStringLiteral("99999,99"));
             }
             QApplication::processEvents();
             ASSERT_NE(Control<QLabel>("praemieFreiLine"), nullptr);
             EXPECT_TRUE(Control<QLabel>("praemieFreiLine")->text().startsWith(QStringLiteral("Prämien ")));
             ExpectWhole(*frame);
         }},
        {"employee sheet, page \"Kinder\"",
         [this] {
             bool ran = false;
             WhenDialogShown shown(CAdrSheet::staticMetaObject, [&](QDialog& dialog) {
                 auto& sheet = static_cast<CAdrSheet&>(dialog);
                 [&] {
                     auto* list = sheet.AdrPage()->findChild<QTreeWidget*>("employeeList");
                     ASSERT_NE(list, nullptr);
                     for (int i = 0; i < list->topLevelItemCount(); ++i) {
                         if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == employee) {
                             list->setCurrentItem(list->topLevelItem(i));
                         }
                     }
                     ASSERT_TRUE(sheet.SetActivePage(sheet.KinderPage()))
                         << (messages.texts().empty() ? "" : messages.texts().back());
                     // A child with a long name, stored, so that the list shows a whole row too.
                     CKinderPage& kinder = *sheet.KinderPage();
                     const std::pair<const char*, const char*> typed[] = {
                         {"nameEdit", "Berger-Hinterleitner Maximiliane"}, {"geburtEdit", "28.08.2008"},
                         {"vonEdit", "01.2026"}, {"bisEdit", "12.2026"}};
                     for (const auto& [name, text] : typed) {
                         auto* edit = kinder.findChild<QLineEdit*>(QString::fromLatin1(name));
                         ASSERT_NE(edit, nullptr) << name;
                         edit->selectAll();
                         QTest::keyClicks(edit, QString::fromUtf8(text));
                     }
                     QTest::mouseClick(kinder.findChild<QPushButton*>("saveChildButton"), Qt::LeftButton);
                     auto* children = kinder.findChild<QTreeWidget*>();
                     ASSERT_NE(children, nullptr);
                     EXPECT_EQ(children->topLevelItemCount(), 1);
                     ran = true;
                     ExpectWhole(dialog);
                 }();
                 // Closed whatever failed, so that the modal loop ends.
                 dialog.done(QDialog::Rejected);
             });
             CAdrSheet::RunModal(frame);
             EXPECT_TRUE(ran);
         }},
        {"options with \"DB 3,7 % vereinbart (2023-2024)\"",
         [this] {
             CExtrasSheet sheet(frame);
             sheet.SetFirstPage(CExtrasSheet::kVorgabePage);
             sheet.show();
             ExpectWhole(sheet);
         }},
        {"payroll account of 2026",
         [this] {
             // June stored, as another workstation would, so that the account and the mBGM list
             // hold the month's figures.
             {
                 OtherUserRecords other;
                 ASSERT_TRUE(other.Open(ClientDatabase(), kDbPassword));
                 ASSERT_TRUE(other.StoreMonth(employee, 2026, 6, 99999.99));
             }
             ASSERT_TRUE(g_AdrRs.FindById(employee, false));
             auto view = std::make_unique<CLohnkontoView>(g_Calc, ProgramCalculationRecords());
             view->OnInitialUpdate();
             ExpectGridWhole(*view);
         }},
        {"mBGM list of June 2026",
         [this] {
             auto view = std::make_unique<CSVBeitragsnachweisView>(
                 g_Calc, ProgramCalculationRecords(),
                 CSVBeitragsnachweisView::Client{"Muster Handelsgesellschaft m.b.H.", "Zweigstelle", "4711", "Wien", ""},
                 nullptr);
             view->OnInitialUpdate();
             EXPECT_TRUE(view->ShowsMbgm());
             EXPECT_EQ(view->MbgmLines().lines.size(), 1u);
             ExpectGridWhole(*view);
         }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.openAndCheck();
    }
}
