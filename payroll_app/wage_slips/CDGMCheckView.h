#pragma once

#include <vector>

#include "payroll_app/wage_slips/DGMCheckRows.h"
#include "platform/grid/CFPSpreadView.h"

class CDGMIO;

// The tab "Lohnzettel Nachberechnung": recomputes the wage tax of an employer's slips through
// the engine and lists those whose difference reaches the tolerance, one read-only row per slip
// in twelve columns. Keeps its rows until the next run, ClearGrid or LayoutGrid; writes nothing
// back. Lives as long as its tab.
class CDGMCheckView : public CFPSpreadView {
    Q_OBJECT
public:
    enum Column { SVNr = 1, Name, AV, Von, Bis, LStTage, Bemessung, KZ260, SonstigeBezuege, Laufend, Neu, Differenz };
    static constexpr int kColumns = 12;

    explicit CDGMCheckView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    // Asks for the options (dialog 749) and, on OK, fills the grid for the employer (the upper
    // 16 bits of the record numbers).
    void RecalcLohnzettel(const CDGMIO& io, int employer);
    // The grid with the rows of a run, without asking.
    void ShowRows(const std::vector<DGMCheckRow>& rows);
    void ClearGrid();
    void LayoutGrid();
    // Column 2 from OEM to ANSI, for names read in the wrong code page.
    void ConvertNamesOemToAnsi();

private:
    static void FormatRows(CFPSpreadBaseWnd& grid);
};
