#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "export_lib/DescriptionRows.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quembra {

class ReportListGrid;

// Edits a field-description file as a grid, one row per description in output order: the user
// opens a file (or names a new one), fills the entry form, adds, inserts, changes, deletes and
// moves rows, and saves. The form enables only what the chosen kind uses; an incomplete entry
// is refused by leaving the row buttons disabled. Lives for one modal run.
class CFeldbeschreibungDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFeldbeschreibungDlg(QWidget* parent = nullptr);
    ~CFeldbeschreibungDlg() override;

    // The opening state, then the modal run; the result is Accepted only for an OK that closed
    // the dialog, which OK never does here.
    int DoModal();
    void OnInitDialog();

    const std::vector<DescriptionRow>& Rows() const { return m_Rows; }

private:
    void OnOeffnen();
    void OnHinzufuegen();
    void OnEinfuegen();
    void OnAendern();
    void OnLoeschen();
    void OnAlleLoeschen();
    void OnNachOben();
    void OnNachUnten();
    void OnSpeichern();
    void OnKindChanged();
    void OnRowClicked(int row);
    void OnRowEntered(int row);

    // The control-state update: enabling by kind, path and current row, and the entry's check.
    void UpdateControlState();
    // Reads the controls into the members; false, after the framework's message, when the
    // operand is not a number (the members after it keep their values).
    bool ReadControls();
    bool IsEntryValid(int kind) const;
    // The entry as a new row at index or over the row at index; false when it is not valid.
    bool WriteEntry(std::size_t index, bool newRow);
    void ShowRow(std::size_t index);
    void ClearForm();
    void SelectRow(std::size_t index);
    // Shows the rows from index on, renumbered, in the grid.
    void RenderRows(std::size_t from);
    void LoadFile();
    std::string ChooseFile();

    QLineEdit* m_pPathEdit;
    QPushButton* m_pOeffnenButton;
    QComboBox* m_pKindList;
    QLineEdit* m_pFeldNrEdit;
    QLineEdit* m_pLaengeEdit;
    QLineEdit* m_pDezEdit;
    QComboBox* m_pOpList;
    QLineEdit* m_pBerWertEdit;
    QComboBox* m_pRundList;
    QComboBox* m_pStellenList;
    QLineEdit* m_pKonstanteEdit;
    QLineEdit* m_pBeschreibungEdit;
    QPushButton* m_pHinzufuegenButton;
    QPushButton* m_pEinfuegenButton;
    QPushButton* m_pAendernButton;
    QPushButton* m_pLoeschenButton;
    QPushButton* m_pAlleLoeschenButton;
    QPushButton* m_pNachObenButton;
    QPushButton* m_pNachUntenButton;
    QPushButton* m_pSpeichernButton;
    QPushButton* m_pBeendenButton;
    ReportListGrid* m_pList;

    std::string m_strPath;
    std::int32_t m_nFeldNr = 0;
    std::int32_t m_nLaenge = 0;
    std::int32_t m_nDez = 0;
    double m_dBerWert = 0.0;
    std::string m_strKonstante;    // UTF-8, as the edit holds it
    std::string m_strBeschreibung;
    int m_nCurrent = -1;  // the current row's index, -1 for none
    bool m_bUpdate = true;
    std::vector<DescriptionRow> m_Rows;
};

}  // namespace quembra
