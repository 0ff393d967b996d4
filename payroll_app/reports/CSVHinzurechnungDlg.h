#pragma once

#include <QDialog>

class CCurrencyEdit;
class CTarvCalc;
class QCheckBox;

// "SV - Hinzurechnung": the amounts added to one employee's SV bases for the month outside the pay
// lines, the e-card fees and the termination-levy switch. The opener sets the members, runs it and
// on OK writes them back; the dialog reads only the period, the last billed day, the SV symbol,
// the fee per card and the levy switch of the calculator it is given. Lives for one modal run.
class CSVHinzurechnungDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSVHinzurechnungDlg(const CTarvCalc& calc, QWidget* parent = nullptr);

    double m_dTrinkgeldpauschale = 0;
    double m_dZukunftssicherung = 0;
    double m_dAltersteilzeit = 0;
    double m_deCardBetrag = 0;
    double m_dAvBemessung = 0;
    double m_dAvBemessungSz = 0;
    int m_neCardAnzahl = 0;
    bool m_bAufloesungsabgabe = false;
    bool m_bEmployeeChosen = false;

    // The fields from the members and the e-card rule; run by the dialog when it is shown.
    void OnInitDialog();
    // Whether the count may be typed, and the count and amount it leaves in the fields.
    void ApplyECardRule();

    CCurrencyEdit& CountField() const { return *m_pAnzahl; }
    CCurrencyEdit& ECardAmountField() const { return *m_peCardBetrag; }
    QCheckBox& LevyBox() const { return *m_pAufloesung; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CTarvCalc& m_calc;
    bool m_bInitialised = false;
    CCurrencyEdit* m_pTrinkgeld;      // 5780
    CCurrencyEdit* m_pZukunft;        // 5910
    CCurrencyEdit* m_pAltersteilzeit; // 5858
    CCurrencyEdit* m_peCardBetrag;    // 5915
    CCurrencyEdit* m_pAvBemessung;    // 5859
    CCurrencyEdit* m_pAvBemessungSz;  // 5860
    CCurrencyEdit* m_pAnzahl;         // 5726
    QCheckBox* m_pAufloesung;         // 5934
};

// Row 7 of the monthly grid: the dialog on `calc`'s values for the month; on OK they go back into
// `calc` (the caller recomputes). True on OK.
bool RunSVHinzurechnung(QWidget* parent, CTarvCalc& calc, bool employeeChosen);
