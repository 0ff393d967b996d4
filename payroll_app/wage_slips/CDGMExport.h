#pragma once

#include <QDate>

#include <functional>
#include <string>
#include <vector>

#include "payroll_app/reports/HelpKeyDialog.h"
#include "payroll_app/wage_slips/DGMExportRecords.h"

class ReportHost;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The annual employer report's dialog for the current client and the billing year: the
// employer's data, the employees to report, the output folder and the blocks. "Erstellen" writes
// the employee lines and hands the rest to DGMExportAssembly. Lives for one modal run.
class CDGMExport : public HelpKeyDialog {
public:
    // today: the clock (tests set it); empty means platform::ui::today.
    CDGMExport(int year, const std::function<QDate()>& today, QWidget* parent = nullptr);

    // Reads the controls and enables "Erstellen" when the report can be made.
    void CheckInput();
    // Writes the report; true when it was written. Every failure has been reported to the user.
    bool RunExport();

    void accept() override;

private:
    QLineEdit* AddEdit(const char* name, const std::string& text, int digits = 0);
    QTreeWidget* BuildEmployeeList();
    void CheckAll(bool checked);
    std::string Text(const QLineEdit* edit) const;

    int m_nYear;
    DGMExportEmployer m_Employer;
    std::string m_strTitel;
    int m_nListed = 0;
    int m_nWritten = 0;
    std::vector<std::string> m_Transliterated;  // the records whose letters the last export replaced
    bool m_bUnwritable = false;  // the last export stopped on a text it cannot write

    QLineEdit *m_pDatum, *m_pStelleFinanzamt, *m_pStelleSteuernummer, *m_pStelleDVR;
    QLineEdit *m_pFinanzamt, *m_pSteuernummer, *m_pDVR, *m_pLeitzahl, *m_pName, *m_pTitel, *m_pStrasse;
    QLineEdit *m_pPlz, *m_pOrt, *m_pGemeindeKennzahl, *m_pGemeindeName, *m_pFolder;
    QCheckBox *m_pAlle, *m_pKorrektur, *m_pLzFinanz, *m_pLzSV;
    QTreeWidget* m_pList;
    QPushButton* m_pErstellen;
};

// Hands command 32878 ("Dienstgebermeldung (L16)...") to the main window.
void RegisterDGMExport(ReportHost& window, std::function<QDate()> today = {});
