#pragma once

#include "payroll_app/reports/HelpKeyDialog.h"

class CCurrencyEdit;
class QCheckBox;
class QLabel;

// "SV Beitragsnachweisung": the amounts the statement cannot compute (sick-note fee, the two
// malus amounts) and whether recalculations of earlier months enter. Made once by the view that
// asks; each run starts as a new dialog would (Begin).
class CSVBeitragsnachweisDlg : public HelpKeyDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 70;

    // year, month: the statement's period, which decides the fields that apply.
    CSVBeitragsnachweisDlg(int year, int month, QWidget* parent = nullptr);

    // Before each run: the fields that apply to the statement's period, every amount 0, no
    // field holding the keyboard from the run before, the check box preset.
    void Begin(int year, int month, bool withRecalculations);

    double m_dKrankenscheingebuehr = 0;
    double m_dMalusAngestellte = 0;
    double m_dMalusArbeiter = 0;
    int m_nMitAufrollung = 0;

    QCheckBox& RecalculationBox() const { return *m_pMitAufrollung; }
    CCurrencyEdit& FeeField() const { return *m_pGebuehr; }
    CCurrencyEdit& MalusAngestellteField() const { return *m_pMalusAng; }
    CCurrencyEdit& MalusArbeiterField() const { return *m_pMalusArb; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableForPeriod(int year, int month);

    CCurrencyEdit* m_pGebuehr;   // 5725
    CCurrencyEdit* m_pMalusAng;  // 5726
    CCurrencyEdit* m_pMalusArb;  // 5727
    QCheckBox* m_pMitAufrollung; // 5900
    QLabel* m_pLabels[3] = {};
    QString m_zeroText;  // an amount field as it starts
};
