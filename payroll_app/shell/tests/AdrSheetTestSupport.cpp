/*
 * Brings up the program with a logged-in main window set to March 2018, then lets a test add
 * employees, run the modal sheet and operate its controls. SetUp seeds the data before the login
 * and stores the main window in frame, which RunSheet needs as the sheet's parent. Employees go in
 * through the program's global record set, and rows are counted in the same database. The control
 * helpers send key events and signals, so that the page reacts as it does to input.
 */
#include "payroll_app/shell/tests/AdrSheetTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/CAdrPage.h"
#include "payroll_app/shell/CAdrSheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"

void AdrSheetTest::SetUp() {
    SeedAdministration();
    ASSERT_TRUE(StartWithLogin());
    frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    QComboBox* years = frame->GetYearBox();
    if (years->currentData().toInt() != 2018) ChooseIndex(*years, years->findData(2018));
    QComboBox* months = frame->GetMonthBox();
    if (months->currentData().toInt() != 3) ChooseIndex(*months, months->findData(3));
    ASSERT_EQ(g_Calc.Jahr, 2018);
    // Start-up may have collected messages of its own; a test should find only those it causes.
    messages.clear();
}

long AdrSheetTest::AddEmployee(const std::string& name, const std::function<void(CAdrRs&)>& change) {
    g_AdrRs.ResetFields();
    g_AdrRs.Suchname = name;
    g_AdrRs.Name1 = name;
    g_AdrRs.Strasse = "Praterstraße 12";
    g_AdrRs.Nation = "A";
    g_AdrRs.Plz = "1020";
    g_AdrRs.Ort = "Wien";
    g_AdrRs.Eintritt = "01.04.2010";
    g_AdrRs.Bezug = 3000;
    g_AdrRs.MVKasse = 1;
    g_AdrRs.MVAb = "01.04.2010";
    if (change) change(g_AdrRs);
    EXPECT_TRUE(g_AdrRs.AddRecord(true));
    // Must follow AddRecord directly, as another insert on this connection would replace the Id.
    return static_cast<long>(g_Db.GetDatabase().lastInsertId());
}

bool AdrSheetTest::RunSheet(const std::function<void(CAdrSheet&)>& action) {
    WhenDialogShown shown(CAdrSheet::staticMetaObject, [&action](QDialog& dialog) {
        action(static_cast<CAdrSheet&>(dialog));
        // Ends the run without the sheet's question about unsaved changes.
        if (dialog.isVisible()) dialog.done(QDialog::Rejected);
    });
    // Blocks until the sheet closes, so the hook above has to exist first.
    const bool changed = CAdrSheet::RunModal(frame);
    EXPECT_TRUE(shown.ran());
    return changed;
}

int AdrSheetTest::CountRows(const std::string& table, long adrId) {
    std::string sql = "SELECT COUNT(*) FROM " + table;
    // Adressen carries the employee's Id itself, other tables refer to it as AdrId; -1 counts the
    // whole table.
    if (adrId != -1) sql += table == "Adressen" ? " WHERE Id = ?" : " WHERE AdrId = ?";
    platform::dao::Statement count = g_Db.GetDatabase().prepare(sql);
    if (adrId != -1) count.bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

void AdrSheetTest::ChooseInList(CAdrPage& page, long id) {
    auto* list = Control<QTreeWidget>(page, "employeeList");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == id) {
            list->setCurrentItem(item);
            return;
        }
    }
    FAIL() << "employee " << id << " is not in the list";
}

void AdrSheetTest::Type(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    if (text.isEmpty()) {
        // keyClicks with an empty text sends no key and would leave the old text standing.
        QTest::keyClick(&edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(&edit, text);
    }
}

void AdrSheetTest::ChooseIndex(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex.
    emit box.activated(index);
}
