#pragma once

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "benefit_dialogs_lib/TaxEngineSeam.h"
#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "shared/ui/CCurrencyEdit.h"

namespace dorvani_test {

// What one engine run of a calculator was given.
struct TaxRun {
    int days = 0;
    int children = 0;
    int km = 0;
    int steps = 0;
    double base = 0;
    double allowance = 0;  // of the period
    bool soleEarner = false;
    bool pension = false;
    bool incomeTax = false;
};

// Stands in for the engine request: notes each run, then lets the engine compute it.
class TaxRunRecorder {
public:
    dorvani::TaxRequest Request() {
        return [this](CQELBerechnung& calculation, CQELLohn& taxCase) {
            m_Runs.push_back({taxCase.GetLohnGehalt().GetLStTage(), taxCase.GetAnzahlKinder(),
                              taxCase.GetPendlereuroKm(), taxCase.GetPendlereuroStufen(), taxCase.GetLStBemessung(),
                              taxCase.GetLStFreibetrag(), taxCase.HasAVAB(), taxCase.HasPensionsbezug(),
                              taxCase.HasEinkommensteuer()});
            dorvani::RequestTaxFromEngine(calculation, taxCase);
        };
    }
    const std::vector<TaxRun>& Runs() const { return m_Runs; }
    const TaxRun& Last() const { return m_Runs.back(); }

private:
    std::vector<TaxRun> m_Runs;
};

// Results are shown in the user's format: the tests read them in German.
class GermanNumbers : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Retypes an amount field and leaves it with Tab.
inline void EnterAmount(QWidget& dialog, int id, const char* text) {
    auto& field = Control<CCurrencyEdit>(dialog, id);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QString::fromUtf8(text));
    QTest::keyClick(&field, Qt::Key_Tab);
}

inline std::string ResultShown(QWidget& dialog, int id) { return Control<QLabel>(dialog, id).text().toStdString(); }

}  // namespace dorvani_test
