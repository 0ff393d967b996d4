#pragma once

#include <QDialog>

class CTarvCalc;
class QCheckBox;

// "Tarvenza - Lohnsteuerberechnung": switches the wage-tax, DB, DZ and municipal-tax liability
// of the calculation on or off. The calculator's four flags are copied when the dialog is made
// and written back only on OK. Loading an employee or period sets them from the master data
// again, so a change holds for the current calculation only.
class CLstbearbeitung : public QDialog {
    Q_OBJECT
public:
    // calc is the program's calculator (g_Calc); it must outlive the dialog.
    CLstbearbeitung(QWidget* parent, CTarvCalc& calc);

    void accept() override;

private:
    CTarvCalc& m_Calc;
    // 0 or 1, one per check box.
    int m_nLStpflichtig;
    int m_nDBpflichtig;
    int m_nDZpflichtig;
    int m_nKompflichtig;
    QCheckBox* m_pLSt;
    QCheckBox* m_pDB;
    QCheckBox* m_pDZ;
    QCheckBox* m_pKom;
};
