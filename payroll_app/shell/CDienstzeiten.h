#pragma once

#include <QDialog>

class QLabel;
class TSpread;

// Works out an employee's years of service from the current and up to eight earlier employments
// and the severance already received, kept in g_Calc's service-period entries 1 to 9. Run
// modally; after "Übernehmen" the three results are read. Lives for one modal run.
class CDienstzeiten : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 140;

    explicit CDienstzeiten(QWidget* parent = nullptr);

    // Writes the grid into g_Calc's entries 1 to 9 and ends with OK.
    void OnUebernehmen();
    // Sums the severance and works out the years of every row and the totals.
    void WorkOut();

    TSpread& Grid() const { return *m_pGrid; }
    QLabel& YearsStatic() const { return *m_pJahre; }
    QLabel& DaysStatic() const { return *m_pTage; }

    int m_nAktJahre = 0;     // years of the current service
    int m_nVorJahre = 0;     // years of earlier service
    double m_dAbfErhalten = 0.0;  // severance received in total

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetColumnWidths();

    TSpread* m_pGrid;  // 5418
    QLabel* m_pJahre;  // 5606
    QLabel* m_pTage;   // 5612
};
