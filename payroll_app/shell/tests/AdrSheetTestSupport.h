#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "payroll_app/shell/tests/AppTestSupport.h"
#include "platform/ui/testing/WhileBoxIsOpen.h"

class CAdrPage;
class CAdrRs;
class CAdrSheet;
class CDnPage;
class CMainFrame;
class QComboBox;
class QLineEdit;

// The running program on a fresh client database in March 2018, with the employee master-data
// sheet run modally from the main window by each test.
class AdrSheetTest : public StartUpTest {
protected:
    void SetUp() override;

    // Adds a salaried employee in Vienna since 01.04.2010, changed by the test; returns his Id.
    long AddEmployee(const std::string& name, const std::function<void(CAdrRs&)>& change = {});
    // Runs the sheet with the action inside its modal loop; returns what the sheet reports to
    // its opener. The action's pages are the sheet's. A sheet the action leaves open is closed
    // without its question about unsaved changes (a test of that question presses "Beenden").
    bool RunSheet(const std::function<void(CAdrSheet&)>& action);
    int CountRows(const std::string& table, long adrId = -1);
    // Chooses the employee in the address page's list as a user clicks it.
    static void ChooseInList(CAdrPage& page, long id);
    static void Type(QLineEdit& edit, const QString& text);
    // Chooses a combo-box entry as a user does.
    static void ChooseIndex(QComboBox& box, int index);

    template <class Widget>
    static Widget* Control(QWidget& page, const char* name) {
        return page.findChild<Widget*>(QString::fromLatin1(name));
    }

    CMainFrame* frame = nullptr;
};

using platform::ui::testing::WhileBoxIsOpen;
