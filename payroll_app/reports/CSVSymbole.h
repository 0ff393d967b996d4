#pragma once

#include <string>

#include "payroll_app/reports/HelpKeyDialog.h"
#include "payroll_app/core/db/RecordChangeLog.h"
#include "shared/db/LoadedRow.h"

class CDateEdit;
class ReportHost;
class CNumEdit;
class CSVSymboleRs;
class CTarvCalc;
class QCheckBox;
class QComboBox;
class QPushButton;

// "Tarvenza - SV Symbole": lists, creates, changes and deletes the client's own SV symbols (table
// SVSymbole, code 1000 + Id) on the program's record set. OK saves and leaves the dialog open;
// "Beenden" closes. Lives for one modal run.
class CSVSymbole : public HelpKeyDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 590;
    static constexpr int kCodeBase = 1000;
    static constexpr const char* kInUseText =
        "Das SVSymbol ist bereits in Verwendung und kann daher nicht gelöscht werden!";

    // calc: the period the "Gültig ab" date starts at.
    CSVSymbole(CSVSymboleRs& symbols, const CTarvCalc& calc, QWidget* parent = nullptr);

    void OnNeu();
    void OnSelect();
    void OnDelete();
    // Saves the form; false (and the form kept) when the record set refused the row.
    bool Save();

    bool IsNew() const { return m_bNew; }
    QComboBox& SymbolBox() const { return *m_pSymbolBox; }
    CDateEdit& ValidFrom() const { return *m_pValidFrom; }
    QPushButton& OkButton() const { return *m_pOk; }
    QPushButton& DeleteButton() const { return *m_pDelete; }

    void accept() override { Save(); }

private:
    enum Flag { IE, KU, WF, LKU, SW, NB, AV, UV, PV, KV, kFlagCount };

    QCheckBox* FlagBox(Flag flag) const { return m_pFlags[flag]; }
    void OnNameEdited();
    void SetFirstOfPeriod();
    // The symbol the set's buffer holds, as loaded: its row is kept for the check of a store.
    void ShowSymbol(long id);
    void FormToBuffer();
    bool AfterWrite(RowWritten written);
    bool SymbolOnFile(long id);
    static std::string SymbolName(const std::string& text);
    // A symbol's rows in the change log: of no employee, a delete named by the symbol's text.
    static record_log::Subject LogSubject();

    CSVSymboleRs& m_rs;
    const CTarvCalc& m_calc;
    bool m_bNew = true;
    long m_nSelectedId = -1;
    LoadedRow m_loaded;           // the selected symbol's row as loaded
    std::string m_strLoadedName;  // its name as loaded, for the messages
    QComboBox* m_pSymbolBox;  // 5308
    CDateEdit* m_pValidFrom;  // 5413
    CNumEdit* m_pDNSV;        // 5411
    CNumEdit* m_pDNSVSZ;      // 5160
    CNumEdit* m_pDGSV;        // 5412
    CNumEdit* m_pDGSVSZ;      // 5162
    QCheckBox* m_pFlags[kFlagCount];
    QPushButton* m_pOk;
    QPushButton* m_pDelete;
};

// Whether any stored month or any employee's master data carries the SV symbol code; a question the
// database cannot answer counts as yes.
bool IsSvSymbolUsed(int code);

// Command 32840 of the main window: the dialog on the program's symbols, then the symbol list of
// the calculation window, when there is one, is filled again.
void RegisterSVSymbolDialog(ReportHost& host, const CTarvCalc& calc);
