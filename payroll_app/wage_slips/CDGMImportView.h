#pragma once

#include <QPointer>

#include <cstddef>
#include <optional>
#include <vector>

#include "payroll_app/wage_slips/CDGMAutoausfuellenDlg.h"
#include "payroll_app/wage_slips/CDGMFilterDlg.h"
#include "platform/grid/CFPSpreadView.h"
#include "shared/Money.h"

class CDGMIO;
class CTarvCalc;
class WageSlipHost;
class QComboBox;
class QMenu;

// The tab "Dienstgebermeldung (Lohnzettel)": one row per wage slip of the employer shown, with
// its period, old base and recomputed tax, and the user's additions and benefits, under a
// totals row. Every change of a user column (1, 10-16) goes at once into the slip's record in
// CDGMIO, which the project writer reads. Showing an employer moves the calculator and the main
// window's period boxes to January of the slip year. Lives as long as its tab; the CDGMIO given
// to FillEmployer must outlive the rows it filled.
class CDGMImportView : public CFPSpreadView {
    Q_OBJECT
public:
    enum Column {
        Auswahl = 1, SVNr, Name, AV, Von, Bis, LStTage, Bemessung, LStNeu, DBZuschlaege, Zuschlag1, Zuschlag2,
        DBSachbezuege, Sachbezug, KFZ, Wohnung, BemessungNeu
    };
    static constexpr int kColumns = 17;

    // The view's commands (menu 751 and "DGM &Bearbeiten").
    enum Command {
        SelectAll = 32914, SelectInvert = 32915, SelectNone = 32916,
        DBZuschlaegeAll = 32917, DBZuschlaegeInvert = 32918, DBZuschlaegeNone = 32919,
        DBSachbezuegeAll = 32920, DBSachbezuegeInvert = 32921, DBSachbezuegeNone = 32922,
        Filter = 32911, SelectAdditionRows = 32912, ShowSelectedOnly = 32913, Autofill = 32955,
        CompanyCar = 32852, OfficialFlat = 32853,
    };
    // The commands of the main window that the context menu offers too ("Kopieren...", "Speichern").
    static constexpr int kMainCopy = 32859;
    static constexpr int kMainSave = 700;

    // host: the window, whose period boxes follow the employer shown (none: no boxes).
    // calc: the calculator whose period follows it (g_Calc in the program).
    explicit CDGMImportView(WageSlipHost* host = nullptr, QWidget* parent = nullptr);
    ~CDGMImportView() override;

    void SetCalc(CTarvCalc& calc) { m_pCalc = &calc; }
    void SetPeriodBoxes(QComboBox* yearBox, QComboBox* monthBox);

    void OnInitialUpdate() override;
    void LayoutGrid();
    void FillEmployer(CDGMIO& io, int employer);
    void PrepareRows(int rows);
    void UpdateSums();
    // The sum of a column's month rows in whole cents; hidden rows count when asked for.
    Money ColumnSum(int column, bool hiddenRowsToo) const;
    bool MatchesFilter(int row, int kind, int comparison, double from, double to) const;
    void ConvertNamesOemToAnsi();

    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool IsCommandChecked(int command) const;

    void OnFilter();
    void ApplyFilter(const DGMFilterChoice& choice);
    void OnSelectAdditionRows();
    void OnShowSelectedOnly();
    void OnAutofill();
    void ApplyAutofill(const DGMAutofillChoice& choice);
    void OnCompanyCar();
    void OnOfficialFlat();

    // The context menu (751) with the state of its commands; the caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);
    // Every command id of the view, in menu order (for the main window's menu).
    static const std::vector<int>& CommandIds();
    // The menu text of a command of the view.
    static const char* CommandText(int command);

    // The main window's company-car and official-flat commands: the import view takes them while
    // it is the module's active view and its rule enables them; false leaves them to the window.
    static bool RouteMainWindowCommand(CDGMImportView* activeView, int command);

    bool ShowsUnselectedRows() const { return m_bShowUnselected; }
    void SetShowUnselectedRows(bool show) { m_bShowUnselected = show; }
    // The position in CDGMIO's list of the record a data row shows; -1 for other rows.
    int RecordOfRow(int row) const;
    // Copies the row's user columns into its record; for writers that bypass the grid's signals.
    void WriteRecord(int row);

    // The period while the module is at work: January of the shown employer's year in the
    // calculator and the main window's boxes. The clerk's own period is kept on the first move
    // and given back by ReleasePeriod (the module left or closed); ResumePeriod moves it to the
    // shown year again when the module is chosen once more.
    void ReleasePeriod();
    void ResumePeriod();

signals:
    // A command of the main window chosen in the context menu.
    void mainWindowCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormatColumns();
    void SelectionCommand(int column, int mode);
    void OnBenefit(int column, double monthly);
    void OnCellChanged(int column, int row);
    void WriteRecords();
    bool InDataRow(int row) const { return row > 0 && row < grid().rowCount(); }
    bool ActiveCellIn(int firstColumn, int lastColumn) const;

    void HoldPeriod(int jahr);

    // The clerk's period before the module moved it.
    struct ClerksPeriod {
        int jahr = 0;
        int monat = 0;
        int vontag = 0;
        int bistag = 0;
        int yearIndex = -1;
        int monthIndex = -1;
    };

    CTarvCalc* m_pCalc;
    QPointer<QComboBox> m_pYearBox;
    QPointer<QComboBox> m_pMonthBox;
    std::optional<ClerksPeriod> m_clerksPeriod;
    int m_nShownJahr = 0;  // 0 while no employer is shown
    CDGMIO* m_pIO = nullptr;
    std::vector<std::size_t> m_records;  // by data row - 1
    bool m_bShowUnselected = true;
};
