#include "payroll_app/payroll_input/tests/InputPageTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "payroll_app/payroll_input/RecalculationReasonDlg.h"

#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

#include <initializer_list>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/CBerechPage.h"
#include "payroll_app/payroll_input/PayGrid.h"
#include "platform/ui/PropertySheet.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CTarvFrame.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "payroll_app/core/db/StoreCalculation.h"

InputPageSheet::InputPageSheet(QWidget* parent)
    : QWidget(parent),
      sheet(new platform::ui::PropertySheet(QStringLiteral("Berechnung"), this, platform::ui::PropertySheet::Mode::Child)),
      page(new CBerechPage) {
    sheet->AddPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    resize(960, 640);
}

InputPageSheet::~InputPageSheet() { page->SetFrame(nullptr); }

void InputPageSheet::SetFrame(QWidget* frame) {
    auto* main = frame != nullptr ? qobject_cast<CMainFrame*>(frame->parentWidget()) : nullptr;
    if (main == nullptr) return;
    m_pBoxes = std::make_unique<MainFramePeriodBoxes>(*main);
    page->SetFrame(m_pBoxes.get());
}

void InputPageSheet::OnNew() {
    page->ResetInputs(1);
    page->SetPeriod(g_Calc.Monat, g_Calc.Jahr);
    g_Calc.SetAufrollung(0);
}

void ChooseIndex(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    emit box.activated(index);
}

RecalculationReasonAnswer::RecalculationReasonAnswer(QString reason) : m_reason(std::move(reason)) {
    // Looks for the question in every round of whichever loop runs: a modal dialog's loop too.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<RecalculationReasonDlg*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool()) continue;
            dialog->setProperty("answered", true);
            ++m_asked;
            dialog->findChild<QLineEdit*>(QStringLiteral("reasonEdit"))->setText(m_reason);
            dialog->accept();
        }
    });
    m_timer.start();
}

RecalculationReasonAnswer::~RecalculationReasonAnswer() = default;

void InputPageTest::SetUp() {
    reasons = std::make_unique<RecalculationReasonAnswer>(QStringLiteral("Korrektur"));
    SeedAdministration();
    WriteOption("StartUp", 1);
    ASSERT_TRUE(StartWithLogin());
    frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    if (PageAlone()) {
        frame->SetSheetFactory([](QWidget* parent) -> CalculationSheet* { return new InputPageSheet(parent); });
    }
    ChoosePeriod(3, 2018);
    frame->OnLohnGehaltsberechnung();
    ASSERT_NE(frame->GetCalcWindow(), nullptr);
    page = frame->GetCalcWindow()->findChild<CBerechPage*>();
    ASSERT_NE(page, nullptr);
    messages.clear();
}

long InputPageTest::AddEmployee(const std::function<void(CAdrRs&)>& change) {
    g_AdrRs.ResetFields();
    g_AdrRs.Suchname = "Angestellte";
    g_AdrRs.Name1 = "Angestellte";
    g_AdrRs.Strasse = "Praterstraße 12";
    g_AdrRs.Plz = "1020";
    g_AdrRs.Ort = "Wien";
    g_AdrRs.Eintritt = "01.04.2010";
    g_AdrRs.Svsymbol = 0;
    g_AdrRs.Bezug = 3000;
    g_AdrRs.MVKasse = 1;
    g_AdrRs.MVAb = "01.04.2010";
    if (change) change(g_AdrRs);
    EXPECT_TRUE(g_AdrRs.AddRecord(true));
    const long id = static_cast<long>(g_Db.GetDatabase().lastInsertId());
    page->LoadEmployeeList();
    return id;
}

void InputPageTest::ChoosePeriod(int month, int year) {
    QComboBox* years = frame->GetYearBox();
    if (years->currentData().toInt() != year) ChooseIndex(*years, years->findData(year));
    QComboBox* months = frame->GetMonthBox();
    if (months->currentData().toInt() != month) ChooseIndex(*months, months->findData(month));
}

void InputPageTest::ChooseEmployee(long id) {
    auto* box = Control<QComboBox>("employeeBox");
    ASSERT_NE(box, nullptr);
    const int index = id == -1 ? 0 : box->findData(static_cast<int>(id));
    ASSERT_GE(index, 0) << "employee " << id << " is not in the list";
    ChooseIndex(*box, index);
}

int InputPageTest::CountRows(const char* table, long adrId, int year, int month) {
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table + " WHERE AdrId = ?";
    if (year != 0) sql += " AND Jahr = ? AND Monat = ?";
    platform::dao::Statement count = g_Db.GetDatabase().prepare(sql);
    count.bind(1, platform::dao::Value(static_cast<std::int64_t>(adrId)));
    if (year != 0) {
        count.bind(2, platform::dao::Value(static_cast<std::int64_t>(year)));
        count.bind(3, platform::dao::Value(static_cast<std::int64_t>(month)));
    }
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

bool InputPageTest::ClickMonthButton(int row) {
    auto* grid = page->findChild<PayGrid*>(QStringLiteral("monthGrid"));
    if (!grid->IsButtonEnabled(row)) return false;
    const QPoint button = grid->cellRect(PayGrid::kButton, row).center();
    QWidget* target = grid->childAt(button);
    EXPECT_NE(target, nullptr);
    if (target != nullptr) QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, button));
    return true;
}

bool OtherUserRecords::Open(const std::filesystem::path& file, const char* password) {
    db.SetPassword(password);
    return ClientFileRecordSets::Open(file);
}

bool OtherUserRecords::StoreMonth(long adrId, int year, int month, double pay, double taxFree) {
    return StoreMonth(adrId, year, month, pay, [taxFree](CTarvCalc& c) { c.LStfrei = taxFree; });
}

bool OtherUserRecords::StoreMonth(long adrId, int year, int month, double pay,
                                  const std::function<void(CTarvCalc&)>& change) {
    CTarvCalc c;
    c.SetAbrechnungsjahr(year);
    c.SetAbrechnungsmonat(month);
    c.Reset();
    c.AdrId = static_cast<std::int32_t>(adrId);
    c.SetBezug(pay);
    if (change) change(c);
    c.CalcMonat();
    c.CalcParamZeitraum();
    c.Svmatrix = c.ParamZeitraum;
    return StoreCalculation(c.AdrId, c, records, StoreErrors::Quiet);
}
