#pragma once

#include <QDialog>

class CNumEdit;
class CTarvCalc;
class QGroupBox;
class QLabel;

// "Lohn/Gehaltseingabe": hours and hourly wage giving the monthly pay, partial pay with its days
// and, for a construction worker's SV symbol, bad-weather hours with their 60 % compensation.
// Works on the calculator its opener gives (the monthly or the annual one) and writes it only on
// OK. Lives for one modal run.
class CLohnGehaltDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 290;

    CLohnGehaltDlg(CTarvCalc& calc, QWidget* parent = nullptr);

    void accept() override;

    // The bad-weather pay, its compensation and the rest as the fields make them.
    double SwBezug() const { return m_dSwBezug; }
    double SwAnteil() const { return m_dSwAnteil; }
    double SwRest() const { return m_dSwRest; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnHoursOrWage();
    void OnSwHours();
    void OnSwWage();

    CTarvCalc& m_calc;
    double m_dSwBezug = 0;
    double m_dSwAnteil = 0;
    double m_dSwRest = 0;
    CNumEdit* m_pStunden;          // 5043
    CNumEdit* m_pStundenlohn;      // 5044
    CNumEdit* m_pBezug;            // 5045
    CNumEdit* m_pTeilTage;         // 5046
    CNumEdit* m_pTeilBezug;        // 5047
    CNumEdit* m_pTeilTageSvFrei;   // 5049
    CNumEdit* m_pTeilBezugSvFrei;  // 5050
    QGroupBox* m_pSwFrame;         // 5211
    CNumEdit* m_pSwStunden;        // 5048
    CNumEdit* m_pSwStundenlohn;    // 5051
    CNumEdit* m_pSwAnteil;         // 5054
};

// The pay dialog on calc; true when it was closed with OK (calc then holds the new inputs).
bool RunLohnGehaltDlg(QWidget* parent, CTarvCalc& calc);
