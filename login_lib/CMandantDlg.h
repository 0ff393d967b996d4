#pragma once

#include "shared/db/CDb.h"
#include "shared/db/LoadedRow.h"
#include "shared/db/RowDiff.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class CRsMandant;
class QKeyEvent;
class QLineEdit;
class QPushButton;
struct MandantRecord;

// The client administration: creates, edits, chooses and deletes the clients of the
// administration database, and deletes a deleted client's payroll database from the data
// folder; a client whose file another program has open is kept with his file. Run as the full
// administration (with or without a current client, which can never be deleted) or for the
// current client only. Lives for one run; the database is open from the initialisation until
// Speichern or Abbrechen.
class CMandantDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMandantDlg(QWidget* parent = nullptr);
    ~CMandantDlg() override;

    // The initialisation, then the modal run unless it already ended the dialog.
    int DoModal();
    // FALSE when the initialisation ended the dialog as cancelled.
    bool OnInitDialog();

    // Escape and closing the window cancel.
    void reject() override;

    std::string m_strTitle;
    std::filesystem::path m_strDbFile;
    long m_nCurrent = -1;  // the current client; -1: none
    bool m_bEditOnly = false;
    // When given and still the current client's, refreshed from its row on Speichern.
    MandantRecord* m_pMandantRecord = nullptr;

    // The controls, in the order of the form.
    enum Field {
        Name1, Strasse, Plz, Ort, Telefonnummer, DVRNR, Gemeindekennzahl, Auszahlungstext, Finanzamt,
        Finanzamtnummer, Steuernummer, Krankenkasse, SVLeitzahl, Kontonummer, BVKLeitzahl, FieldCount
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The client's row in the log of the administration database: what became of row `id` from
    // `before` (nothing: it is new), as the file holds it now. Throws DatabaseError.
    void LogClient(const std::optional<row_diff::Row>& before, long id);
    using Numbers = std::array<std::int32_t, FieldCount>;

    void OnOK();
    void OnCancel();
    void OnAuswahl();
    void OnLoeschen();
    void OnFinanzamt();
    void OnFieldChanged();
    void OnHelpInfo();
    // 1: the control values, validated, into the record-set buffer (FALSE after a number's
    // message); 0: the buffer into the controls.
    bool Transfer(int direction);
    // The number fields' values; nothing after the message of the first that is not valid.
    std::optional<Numbers> TakeNumbers();
    bool TakeTexts();
    void CopyToBuffer(const Numbers& numbers);
    void ShowValue(Field field, const QString& text);
    void ClearForm();
    void UpdateSaveButton();
    void RemoveClientDatabase(long id);
    // The message for a client's file that is in use or may not be deleted.
    void ReportFileNotDeleted(const std::filesystem::path& file);
    void EndDialog(int code);

    std::array<QLineEdit*, FieldCount> m_Edits{};
    QPushButton* m_pFinanzamtButton;
    QPushButton* m_pLoeschenButton;
    QPushButton* m_pAuswahlButton;
    QPushButton* m_pSpeichernButton;
    QPushButton* m_pAbbrechenButton;

    CDb m_Db;
    std::unique_ptr<CRsMandant> m_pRs;
    int m_nNewClient = 1;  // 1: Speichern adds a client; 0: it updates the client m_nEditId
    // The client shown for editing. Kept apart from the buffer, which the picker's walk over
    // the rows overwrites, so that only this client's row is saved or deleted.
    long m_nEditId = -1;
    LoadedRow m_loaded;          // the client m_nEditId as loaded, for the check of a store or delete
    std::string m_strLoadedName;  // his name as loaded, for the messages
    // The client the set's buffer holds is the one the form edits from now on.
    void TakeLoaded();
    std::string LoadedName() const { return "Der Mandant " + m_strLoadedName; }
    bool m_bEnded = false;
};
