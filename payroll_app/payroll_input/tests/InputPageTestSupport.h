#pragma once

#include <QObject>
#include <QTimer>

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/tests/ClientFileRecordSets.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/shell/MainFramePeriodBoxes.h"
#include "payroll_app/payroll_input/CalculationSheet.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "shared/db/CDb.h"

class CAdrRs;
class CMainFrame;
class QComboBox;
namespace platform::ui {
class PropertySheet;
}

// A calculation sheet of the input page alone, as the main window drives it.
class InputPageSheet : public QWidget, public CalculationSheet {
    Q_OBJECT
public:
    explicit InputPageSheet(QWidget* parent);
    ~InputPageSheet() override;

    QWidget* Widget() override { return this; }
    void SetFrame(QWidget* frame) override;
    int ActivePage() const override { return 0; }
    void SetActivePage(int) override {}
    void OnNew() override;
    void FrameActivated(bool) override {}
    bool PromptSave() override { return page->PromptSave(); }
    void EndOpenEdit() override { page->EndGridEdit(); }
    void ResetInputs(int all) override { page->ResetInputs(all); }
    void LoadEmployeeList() override { page->LoadEmployeeList(); }
    bool SwitchAufrollungMode(int mode) override { return page->SwitchAufrollungMode(mode); }
    void SetPeriod(int month, int year) override { page->SetPeriod(month, year); }
    bool IsRecalculating() const override { return page->State().aufrollungMode != 0; }
    void ClosingChanged() override { page->ShowClosing(); }

    platform::ui::PropertySheet* sheet;
    CBerechPage* page;

private:
    std::unique_ptr<MainFramePeriodBoxes> m_pBoxes;
};

// Answers every recalculation's question for its reason with `reason` and OK while it lives, for the
// tests about what a recalculation stores; a test about the question itself resets it.
class RecalculationReasonAnswer : public QObject {
public:
    explicit RecalculationReasonAnswer(QString reason);
    ~RecalculationReasonAnswer() override;
    int asked() const { return m_asked; }

private:
    QString m_reason;
    QTimer m_timer;
    int m_asked = 0;
};

// The running program with the calculation window open on the input page, for a client without
// employees, in March 2018 unless a test chooses another period.
class InputPageTest : public StartUpTest {
protected:
    void SetUp() override;
    // True: the page alone in a sheet of the test's; false: the program's own calculation sheet.
    virtual bool PageAlone() const { return true; }

    // Adds an employee: a salaried employee in Vienna with 3,000.00 a month since 2010, changed
    // by the test. Returns the employee's Id.
    long AddEmployee(const std::function<void(CAdrRs&)>& change = {});
    // The period boxes of the main window, chosen as a user does.
    void ChoosePeriod(int month, int year);
    // The employee box of the page, chosen as a user does; -1 the first entry.
    void ChooseEmployee(long id);
    // Rows of a table, for an employee and optionally a period.
    int CountRows(const char* table, long adrId, int year = 0, int month = 0);
    // Clicks the button of a row of the monthly grid, as a user does; false when it is grey.
    bool ClickMonthButton(int row);

    template <class Widget>
    Widget* Control(const char* name) const {
        return page->findChild<Widget*>(QString::fromLatin1(name));
    }

    CMainFrame* frame = nullptr;
    CBerechPage* page = nullptr;
    std::unique_ptr<RecalculationReasonAnswer> reasons;
};

// Another user: record sets of his own on a connection of his own to the client file.
struct OtherUserRecords : ClientFileRecordSets {
    // Opens the client file with the key and the sets on it; false when either fails.
    bool Open(const std::filesystem::path& file, const char* password);
    // Computes a salaried month with the pay and tax-free amount as the calculation window does,
    // and stores it; false when the store failed.
    bool StoreMonth(long adrId, int year, int month, double pay, double taxFree = 0);
    // The same with inputs of the test's set on the calculator before the month is computed.
    bool StoreMonth(long adrId, int year, int month, double pay, const std::function<void(CTarvCalc&)>& change);
};

// Chooses an entry of a combo box as a user does.
void ChooseIndex(QComboBox& box, int index);
