#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PropertyPage.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "shared/db/LoadedRow.h"

class CAdrPage;
class CKindRs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// A child as the page shows it: the columns of table Kinder in the page's own form.
struct KindImage {
    std::int64_t id = -1;  // -1: not yet stored
    std::string name;
    std::string geburtsdatum;  // "TT.MM.JJJJ"
    std::string svnummer;
    int prozent = 100;
    std::string von;  // "MM.JJJJ"
    std::string bis;  // "MM.JJJJ" or empty: open
    bool operator==(const KindImage&) const = default;
};

// The page "Kinder" of the employee master-data sheet: the children for whom the employee chosen
// on the address page claims the Familienbonus Plus (form E 30). One child is open at a time; it
// is stored or deleted on its own, compared with the row as loaded. Every way off the open child
// (another child, "Neues Kind", another page, closing the sheet) asks about its unsaved changes.
class CKinderPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CKinderPage(QWidget* parent = nullptr);
    ~CKinderPage() override;

    void SetAdrPage(CAdrPage* page) { m_pAdrPage = page; }

    void OnInitDialog() override;
    // Reads the chosen employee's children from the file.
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The sheet's "Speichern" stores the open child too.
    bool OnApply() override { return !HasChanges() || SaveChild(); }

    // With unsaved changes of the open child the clerk chooses to store them, drop them or stay;
    // true when the page may leave the child.
    bool SaveOrDropChanges();
    // Stores the open child; false (and the page as it was) when it is refused or not written.
    bool SaveChild();
    void NewChild();
    void DeleteChild();
    bool HasChanges() const;

    const std::vector<KindImage>& Children() const { return m_children; }

private:
    // The children's rows in the change log: of the employee, named by the child's name. Throws
    // DatabaseError.
    record_log::Subject ChildSubject() const;
    void CreateControls();
    // Reads the employee's children again and opens the one of `openId` (-1: none, a new one).
    void Reload(std::int64_t openId);
    void Open(const KindImage& child);
    KindImage Typed() const;
    // The message that refuses what was typed; empty when it can be stored.
    std::string Refusal(const KindImage& child) const;
    // What refuses the child against the employee's children on file, read inside the write's
    // transaction: the same child entered again for a span that overlaps, one child too many.
    std::string RefusalOnFile(const KindImage& child) const;
    // "Der Dienstnehmer … wurde inzwischen von einem anderen Benutzer gelöscht." naming him.
    std::string EmployeeGoneText() const;
    // After a refusal on file: the list as the file holds it now, the open child as typed.
    void ReloadKeepingTyped(const KindImage& typed);
    // A child stored or deleted changes the employee's months: the sheet's opener computes again.
    void NotifyStored();
    void OnListSelection();
    bool FindRow(std::int64_t id);

    CAdrPage* m_pAdrPage = nullptr;
    std::unique_ptr<CKindRs> m_pRs;
    long m_nAdrId = -1;
    std::vector<KindImage> m_children;
    KindImage m_open;  // the open child as loaded (or empty, for a new one)
    LoadedRow m_loaded;
    bool m_bShowing = false;

    QLabel* m_pNoEmployee = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLineEdit* m_pNameEdit = nullptr;
    QLineEdit* m_pGeburtEdit = nullptr;
    QLineEdit* m_pSvEdit = nullptr;
    QComboBox* m_pProzentBox = nullptr;
    QLineEdit* m_pVonEdit = nullptr;
    QLineEdit* m_pBisEdit = nullptr;
    QPushButton* m_pNewButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
};

// "TT.MM.JJJJ" as yyyymmdd; 0 when the text is no real date.
int KindDateFromText(const std::string& text);
// "MM.JJJJ" as yyyymm; 0 when the text is no month.
int KindMonthFromText(const std::string& text);
std::string KindDateText(int yyyymmdd);
std::string KindMonthText(int yyyymm);
