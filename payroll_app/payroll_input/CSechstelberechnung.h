#pragma once

#include <QDialog>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/payroll_input/SechstelRules.h"

class CFPSpreadBaseWnd;
class ExactAmountEdit;
class QKeyEvent;

// The annual-sixth dialog ("Werte aus Vormonaten"): a grid of the year's months with the pay that
// counts for the sixth and the special payments of earlier months, from which it works out the
// annual sixth, the special payments and sixth overhang of earlier months and the SV inside the
// sixth. Earlier months of a chosen employee come from the stored calculations, recomputed in a
// calculator of its own; what the user typed is kept in g_Calc's annual-sixth lists on
// "Übernehmen". Lives for one modal run.
class CSechstelberechnung : public QDialog {
    Q_OBJECT
public:
    // employeeId -1: no employee chosen, the grid starts empty.
    explicit CSechstelberechnung(long employeeId, QWidget* parent = nullptr);
    ~CSechstelberechnung() override;

    // The results, valid after "Übernehmen".
    double Jahressechstel() const { return m_dJahressechstel; }
    double SVPflichtigeSZ() const { return m_dSVPflichtig; }
    double Sechstelueberhang() const { return m_dUeberhang; }
    double SVBeitragImSechstel() const { return m_dBeitrag; }
    double SZFuerLSt() const { return m_dSZLSt; }

    // The sixth as the field 5318 holds it, unrounded.
    double ShownSechstel() const;
    CFPSpreadBaseWnd& Grid() const { return *m_pGrid; }

    void OnUebernehmen();

    static constexpr int kHelpTopic = 655;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupGrid();
    void FillStoredMonths();
    bool ShowSavedLists();
    SixthGrid ReadGrid() const;
    // The sixth, its Buak half and the earlier months' sums from the grid.
    void ShowSums(bool floorSixth);
    void ComputeOverhangFromGrid();
    void OnEditEnded();
    void OnLeaveCell();
    void SetColumnWidths();

    long m_nEmployeeId;
    CTarvCalc m_calc;  // recomputes stored months; g_Calc stays as it is
    CFPSpreadBaseWnd* m_pGrid = nullptr;              // 5098
    ExactAmountEdit* m_pSechstel = nullptr;           // 5318
    ExactAmountEdit* m_pZwoelftel = nullptr;          // 5319
    ExactAmountEdit* m_pSZLSt = nullptr;              // 5405
    ExactAmountEdit* m_pSVPflichtig = nullptr;        // 5401
    ExactAmountEdit* m_pUeberhang = nullptr;          // 5404
    ExactAmountEdit* m_pBeitrag = nullptr;            // 5402

    double m_dJahressechstel = 0;
    double m_dSVPflichtig = 0;
    double m_dUeberhang = 0;
    double m_dBeitrag = 0;
    double m_dSZLSt = 0;
};
