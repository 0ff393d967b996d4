#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/PropertyPage.h"
#include "payroll_app/core/db/PaymentTables.h"
#include "shared/db/LoadedRow.h"

class CAdrRs;
class CAdrSheet;
class CCurrencyEdit;
class CDnPage;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The columns of Adressen that the address page carries, as the page last read them.
struct AdrPageImage {
    std::int32_t NextId = 0;
    std::int16_t Art = 0;
    std::string Suchname;
    std::int16_t Suchfeld = 1;
    std::string Anrede;
    std::string Titel;
    std::string Name1;
    std::string Name2;
    std::string Name3;
    std::string Strasse;
    std::string Nation{"A"};  // a new employee lives in Austria
    std::string Plz;
    std::string Ort;
    std::string Kontakt;
    std::string Telefon1;
    std::string Telefon2;
    std::string Telefon3;
    std::string Email;
    std::string Internet;
    std::string Eintritt;
    std::string Austritt;
    std::string Unterbrechungdatum;
    std::int16_t Ausgetreten = 0;
    std::int16_t Unterbrechung = 0;
    std::int16_t Unterbrechnungsgrund = -1;
    double Unterbrechungsmvbemessung = 0;
};

// The address page of the employee master-data sheet: lists the employees, starts, saves and
// deletes them and edits names, address, telephone and the entry, exit and interruption dates.
// Saving writes a new employee's whole row, the payroll page's columns included; for an employee
// chosen in the list only the columns changed on either page, so that what another user saved
// meanwhile in other columns stays.
class CAdrPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CAdrPage(QWidget* parent = nullptr);
    ~CAdrPage() override;

    void SetDnPage(CDnPage* page) { m_pDnPage = page; }

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // Reads the controls, compares them with the row and enables saving.
    void Check();
    // The payroll page found changes (or none) in its own columns.
    void NoteChanges(bool changed);
    // The list's choice: loads the employee with this Id into both pages.
    void ChooseEmployee(long id);
    // The button "Neu": an empty employee on both pages, once unsaved changes are dealt with.
    void OnNew();
    // False when the row could not be written; the page then keeps what the user typed. When
    // another user changed a column this page changed too, nothing is written: the clerk is told
    // and the page shows the employee as he is on file now.
    bool Save();
    // Before the page leaves the employee it shows: with unsaved changes the clerk chooses to save
    // them, drop them or stay. True when the page may go on.
    bool SaveOrDropChanges();
    void OnDelete();

    bool IsNew() const { return m_bNew; }
    // The Id of the stored employee the page shows; -1 for a new one.
    long ChosenId() const { return m_bNew ? -1 : m_nChosenId; }
    bool IsComplete() const { return m_bComplete; }
    const AdrPageImage& Image() const { return m_image; }
    QString SearchName() const;
    // The entry date the page shows.
    QDate EntryDate() const;
    // The page's context menu; each item carries its command as data.
    QMenu* BuildContextMenu(QWidget* parent);

    static constexpr int kCmdNew = 32792;
    static constexpr int kCmdSave = 32774;
    static constexpr int kCmdDelete = 32778;
    static constexpr int kHelpTopic = 170;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the chosen employee's row is gone from the file (another user deleted it).
    bool DeletedMeanwhile();
    CAdrSheet* AdrSheet() const;
    void CreateControls();
    void NewEmployee();
    void StartNew();
    void ResetDatesAndPayrollPage();
    // Marks the employee's entry in the list without the list's notice.
    void SelectInList(long id);
    void LoadImageFromBuffer();
    void ShowImage();
    void StoreDialog();
    void StoreImageToBuffer() const;
    void ApplyInterruptionRule();
    void RunCommand(int command);
    void OnListSelection();
    void RefillList();

    CDnPage* m_pDnPage = nullptr;
    AdrPageImage m_image;
    // The chosen employee's row as read, and as the pages showed it before the user typed: a save
    // writes what differs from them.
    std::unique_ptr<CAdrRs> m_pLoaded;
    std::unique_ptr<CAdrRs> m_pShown;
    LoadedRow m_loadedRow;  // the chosen employee's row as loaded, for the check of a delete
    long m_nChosenId = -1;
    bool m_bNew = true;
    bool m_bLoaded = false;
    bool m_bListUpdate = false;
    bool m_bComplete = false;
    bool m_bHasChanges = false;
    bool m_bShowing = false;  // the page fills its controls: no checks

    QTreeWidget* m_pList = nullptr;          // 5408
    QLineEdit* m_pAnredeEdit = nullptr;      // 1020
    QLineEdit* m_pTitelEdit = nullptr;       // 1021
    QLineEdit* m_pName1Edit = nullptr;       // 1002
    QLineEdit* m_pName2Edit = nullptr;       // 1003
    QLineEdit* m_pName3Edit = nullptr;       // 1005
    QRadioButton* m_pName1Radio = nullptr;   // 1007
    QRadioButton* m_pName2Radio = nullptr;   // 1008
    QRadioButton* m_pName3Radio = nullptr;   // 1009
    QLineEdit* m_pStrasseEdit = nullptr;     // 1010
    QLineEdit* m_pNationEdit = nullptr;      // 1022
    QLineEdit* m_pPlzEdit = nullptr;         // 1023
    QLineEdit* m_pOrtEdit = nullptr;         // 1011
    QLineEdit* m_pTelefonEdit = nullptr;     // 1013
    QDateEdit* m_pEntryDate = nullptr;       // 5120
    QCheckBox* m_pExitCheck = nullptr;       // 5128
    QDateEdit* m_pExitDate = nullptr;        // 5122
    QCheckBox* m_pInterruptionCheck = nullptr;  // 5172
    QDateEdit* m_pInterruptionDate = nullptr;   // 5123
    QComboBox* m_pReasonBox = nullptr;       // 5307
    QLabel* m_pReasonLabel = nullptr;        // 5907
    CCurrencyEdit* m_pBasisEdit = nullptr;   // 5726
    // The account the net pay goes to: IBAN checked as typed, BIC optional, the holder when not
    // the employee. The row as loaded, for the store's check against another user's change.
    QLineEdit* m_pIbanEdit = nullptr;
    QLineEdit* m_pBicEdit = nullptr;
    QLineEdit* m_pHolderEdit = nullptr;
    QLabel* m_pIbanReason = nullptr;
    std::optional<payments::EmployeeAccount> m_loadedAccount;
    bool m_bAccountValid = true;
    // The account as typed, the IBAN and BIC without spaces.
    payments::EmployeeAccount TypedAccount(std::int32_t adrId) const;
    void CheckAccount();
    void ShowAccount();
    bool StoreAccount(std::int32_t adrId);
    QLabel* m_pBasisLabel = nullptr;         // 5908
    QPushButton* m_pNewButton = nullptr;     // 10
    QPushButton* m_pDeleteButton = nullptr;  // 1037
};

// "DD.MM.YYYY" with leading zeros.
std::string DateText(const QDate& date);
// Day from characters 1-2, month from 4-5, year from the last four; an invalid date when the
// text holds none.
QDate DateFromText(const std::string& text);
