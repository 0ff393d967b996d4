/*
 * Shows the tariff income tax of one annual income twice, without and with the sole-earner credit,
 * using the entry field and result display of TaxTableDlg.
 */
#include "payroll_app/payroll_input/CEsttabelleDlg.h"

#include <QGridLayout>
#include <QLabel>

#include "shared/ui/CNumEdit.h"

namespace {

constexpr int kYearDays = 360;

}  // namespace

CEsttabelleDlg::CEsttabelleDlg(const CTarvCalc& calc, QWidget* parent)
    : TaxTableDlg(calc, "Einkommensteuerrechner", "Einkommen", "Einkommensteuer ohne AVAB", "Einkommensteuer mit AVAB",
                  parent) {
    setObjectName(QStringLiteral("CEsttabelleDlg"));
    auto* note = new QLabel(QString::fromUtf8("Die ESt - Tabelle wird lt. ESt - Tarif §33 EStG ohne\n"
                                              "Werbungskostenpauschale, Sonderausgabenpauschale,\n"
                                              "Arbeitnehmerabsetzbetrag, Verkehrsabsetzbetrag  und\n"
                                              "Pensionistenabsetzbetrag berechnet."),
                            this);
    note->setObjectName(QStringLiteral("noteLabel"));
    // rowCount() places the note below whatever rows the base class has already put into the form,
    // across both columns.
    Form().addWidget(note, Form().rowCount(), 0, 1, 2);
}

void CEsttabelleDlg::Compute() {
    const double income = m_pAmount->value();
    // The two tariff calls differ only in the fourth argument, 1 with the credit and 0 without.
    // ShowResults takes the amount without the credit first.
    const double with = m_calc.CalcEStTarif(income, kYearDays, 0, 1, 0);
    ShowResults(m_calc.CalcEStTarif(income, kYearDays, 0, 0, 0), with);
}

void CEsttabelleDlg::YearChosen(bool changed) {
    // Confirming the same year again leaves the results as they are.
    if (changed) Compute();
}

void RunEsttabelleDlg(QWidget* parent, const CTarvCalc& calc) {
    CEsttabelleDlg dialog(calc, parent);
    dialog.exec();
}
