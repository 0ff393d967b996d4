#pragma once

#include "benefit_dialogs_lib/DorvaniDialog.h"
#include "benefit_dialogs_lib/WohnungBenefit.h"

class QComboBox;

// The official-apartment benefit dialog for settlement years 2009 to 2018 (template 30146): two
// comparison values from the standard rent and from the rent or market rent, the small-apartment
// rules, heating and the phase-in over December 2008; the arithmetic is
// dorvani::ComputeWohnungAb2009. Built for one call of QELShowWohnungModal.
class CDienstWohnungAb2009 : public DorvaniDialog {
    Q_OBJECT
public:
    // year 0 or outside 2009-2018 stands for today's year, held to that range.
    CDienstWohnungAb2009(int year, bool showTakeOver, QWidget* parent = nullptr);
    ~CDienstWohnungAb2009() override;

    // The phased-in benefit when one results, else the benefit; 0 until the dialog has computed.
    double Benefit() const { return m_dBenefit; }
    int Year() const { return m_nYear; }

    QString ReportText() const override;

private:
    void BuildControls(bool showTakeOver);
    void YearStep();
    void EnablingStep();
    void RentedStep();
    void RentedLegends();
    void Compute();

    int m_nYear;
    double m_dBenefit = 0;
    QComboBox* m_pYear = nullptr;
    QComboBox* m_pState = nullptr;
};
