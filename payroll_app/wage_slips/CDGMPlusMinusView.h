#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/grid/CFPSpreadView.h"
#include "tax_engine/Ranvold.h"

class CDGMIO;
class CDGMImportView;
class QMenu;

// The tab "Nachversteuerung": per wage slip of the employer shown in the import grid, the old and
// the new base, the wage tax on both, the additions' tax rate and the wage tax, DB and DZ due on
// top. Owns one engine case with its federal-state and tax-office tables, which follow the year
// of the last recalculation. Lives as long as its tab.
class CDGMPlusMinusView : public CFPSpreadView {
    Q_OBJECT
public:
    enum Column { Auswahl = 1, SVNr, Name, Tage, Bemessung, Hinzurechnung, BemessungNeu, LStAlt, LStNeu, LStProzent,
                  LStNF, DBNF, DZNF };
    static constexpr int kColumns = 13;

    // The commands of menu 752 that the view carries out itself.
    enum Command { SelectAll = 32914, SelectInvert = 32915, SelectNone = 32916, SelectAdditionRows = 32912,
                   ShowSelectedOnly = 32913 };

    // programFolder: where "Param" with the two tables lies. year: the year the tables are first
    // loaded for (the calculator's).
    CDGMPlusMinusView(const std::filesystem::path& programFolder, int year, QWidget* parent = nullptr);
    ~CDGMPlusMinusView() override;

    void OnInitialUpdate() override;
    void LayoutGrid();
    void FillFromImport(CDGMIO& io, int employer, const CDGMImportView& import);
    void PrepareRows(int rows);
    void UpdateSums();
    // Recomputes every row for the billing year and the employer's federal state.
    bool RecalcNachversteuerung(const CDGMImportView& import, int year, int bundesland);

    bool OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool IsCommandChecked(int command) const { return command == ShowSelectedOnly && !m_bShowUnselected; }
    bool ShowsUnselectedRows() const { return m_bShowUnselected; }

    // Menu 752; the caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);

signals:
    // "Kopieren..." or "Speichern" chosen in the context menu: commands of the main window.
    void mainWindowCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Loads both tables for the year; on an error shows its text, unless shown since the last
    // load that worked, and leaves the tables marked as not loaded.
    void LoadTables(int year);
    void SelectionCommand(int mode);
    void FormatColumns();

    CQELLohn m_lohn;
    std::string m_pathBundeslaender;
    std::string m_pathFinanzaemter;
    int m_nJahr = 0;
    int m_nTablesYear = 0;  // 0 while the tables are not loaded
    bool m_bErrorShown = false;
    bool m_bShowUnselected = true;
};
