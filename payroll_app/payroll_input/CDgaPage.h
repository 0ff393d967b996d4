#pragma once

#include "payroll_app/payroll_input/ResultGridPage.h"

// The third page of the calculation window: what the employer pays on top of the gross pay for
// the month in g_Calc (social insurance, fund levies, DB, DZ and wage tax, municipal levies, the
// total cost). In a recalculation month the grid holds three sheets: old values, current values
// and their differences. It only reads the calculator and lays its grid out anew on every refresh;
// the grid is also what the employer-contribution report prints.
class CDgaPage : public ResultGridPage {
    Q_OBJECT
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 5;
    static constexpr int kHelpTopic = 100;

    // Optional-rows bits: a "von Buak bezahlt" row in the SV block, after DZ, in the municipal
    // block, after DB.
    static constexpr int kBitSvBuak = 1;
    static constexpr int kBitDzBuak = 2;
    static constexpr int kBitKommStBuak = 4;
    static constexpr int kBitDbBuak = 8;

    explicit CDgaPage(QWidget* parent = nullptr);
    ~CDgaPage() override;

    void OnInitDialog() override;
    // Refreshes; without a calculation says so (the grid is filled all the same).
    bool OnSetActive() override;
    // Lays the grid out and fills it from g_Calc; three sheets in a recalculation month.
    void Refresh();
    // The optional-rows bits of the last layout.
    int GetExtraBits() const { return m_nExtraBits; }
    // The rows the bits do not count: "Schlechtwetter A(13)" and "Auflösungsabgabe" in the SV
    // block (0 to 2), and 1 when the total-cost block has its own "Auflösungsabgabe".
    int GetSvBlockShift() const { return m_nSvShift; }
    int GetTotalBlockShift() const { return m_nTotalShift; }

private:
    void Layout();
    void SetColumnWidths() override;

    int m_nExtraBits = 0;
    int m_nSvShift = 0;
    int m_nTotalShift = 0;
};
