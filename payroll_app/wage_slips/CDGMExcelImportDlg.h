#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "payroll_app/wage_slips/CDGMExcelImport.h"

class CFPSpreadBaseWnd;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class Workbook;
}

// The sheet columns the user assigned; letters counted from 1, 0: none.
struct DGMExcelChoice {
    int versNrColumn = 1;
    int tageColumn = 0;
    std::array<int, CDGMExcelImport::kAmounts> amountColumns{};
    std::array<bool, CDGMExcelImport::kAmounts> add{};
};

// "Exceldatei Import" (dialog 750): loads a workbook's sheets into the spreadsheet grid and asks
// which columns hold the keys and the five amounts. Without a path only the columns are asked,
// over the sheet already in the grid. The workbook stays open while the dialog lives.
class CDGMExcelImportDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 750;

    CDGMExcelImportDlg(const std::string& path, CFPSpreadBaseWnd& sheetGrid, QWidget* parent = nullptr);
    ~CDGMExcelImportDlg() override;

    const DGMExcelChoice& Choice() const { return m_choice; }
    void accept() override;

    QLineEdit& PathEdit() const { return *m_pPath; }            // 1042
    QComboBox& SheetBox() const { return *m_pSheet; }           // 1044
    QComboBox& VersNrBox() const { return *m_pVersNr; }         // 1046
    QComboBox& TageBox() const { return *m_pTage; }             // 1059
    // Addition 1, addition 2, benefit, company car, official flat.
    QComboBox& AmountBox(int i) const { return *m_amounts[static_cast<std::size_t>(i)]; }
    QCheckBox& AddBox(int i) const { return *m_add[static_cast<std::size_t>(i)]; }
    QPushButton& OkButton() const { return *m_pOk; }

private:
    bool LoadWorkbook(const std::string& path);
    void OnSheetChange(int index);
    void UpdateOkButton();

    CFPSpreadBaseWnd& m_sheetGrid;
    std::unique_ptr<platform::grid::Workbook> m_workbook;
    int m_nSheet = 0;
    DGMExcelChoice m_choice;
    QLineEdit* m_pPath;
    QComboBox* m_pSheet;
    QComboBox* m_pVersNr;
    QComboBox* m_pTage;
    std::array<QComboBox*, CDGMExcelImport::kAmounts> m_amounts{};
    std::array<QCheckBox*, CDGMExcelImport::kAmounts> m_add{};
    QPushButton* m_pOk = nullptr;
};
