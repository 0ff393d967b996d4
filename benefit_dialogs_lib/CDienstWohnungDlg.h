#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/WohnungBenefit.h"

class QComboBox;

// The official-apartment benefit dialog for settlement years 2002 to 2008 (template 30032): a
// square-metre value and a rent value, the larger taken; the arithmetic is
// dorvani::ComputeWohnungBis2008. Built for one call of QELShowWohnungModal.
class CDienstWohnungDlg : public DorvaniDialog {
    Q_OBJECT
public:
    // year 0 or outside 2002-2008 stands for today's year, held to that range.
    CDienstWohnungDlg(int year, bool showTakeOver, QWidget* parent = nullptr);
    ~CDienstWohnungDlg() override;

    // 0 until the dialog has computed.
    double Benefit() const { return m_dBenefit; }
    int Year() const { return m_nYear; }

    QString ReportText() const override;

private:
    void BuildControls(bool showTakeOver);
    void LegendStep();
    void Compute();

    int m_nYear;
    double m_dBenefit = 0;
    double m_dHeatingSurcharge = 0;
    QComboBox* m_pYear = nullptr;
    QComboBox* m_pCategory = nullptr;
    QGroupBox* m_pResultBox = nullptr;
};
