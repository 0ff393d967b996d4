#pragma once

#include <QDialog>

#include <filesystem>

#include "export_lib/CSatzKonverter.h"
#include "export_lib/ConverterMessageBoxAdapter.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quembra {

class CFehlerprotokollDlg;
class ReportListGrid;

// Runs conversions interactively: the user picks the input and output files, separators,
// decimal characters, fixed or variable field length and the text options, looks at the input
// file, exports, and looks at the written records. Made by an export, which fills its
// converter's descriptions first; the converter serves every press of "Export" while the dialog
// is open.
class CExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportDlg(QWidget* parent = nullptr);
    ~CExportDlg() override;

    // The opening state, then the modal run.
    int DoModal();
    void OnInitDialog();

    CSatzKonverter& Konverter() { return m_Konverter; }

private:
    void OnInputFile();
    void OnOutputFile();
    void OnAnsicht();
    void OnExport();
    void UpdatePathButtons();
    void UpdateSeparatorGroup();
    void ReadControls();
    void ShowWrittenRecords();

    QLineEdit* m_pInputEdit;
    QPushButton* m_pInputButton;
    QRadioButton* m_pInputSemicolon;
    QRadioButton* m_pInputTab;
    QRadioButton* m_pInputComma;
    QRadioButton* m_pInputPoint;
    QPushButton* m_pAnsichtButton;
    QLineEdit* m_pOutputEdit;
    QPushButton* m_pOutputButton;
    QGroupBox* m_pOutputSeparatorGroup;
    QRadioButton* m_pOutputSemicolon;
    QRadioButton* m_pOutputTab;
    QRadioButton* m_pOutputNone;
    QRadioButton* m_pOutputComma;
    QRadioButton* m_pOutputPoint;
    QCheckBox* m_pVariableLengthBox;
    QCheckBox* m_pUmlauteBox;
    QCheckBox* m_pUpperCaseBox;
    QPushButton* m_pExportButton;
    ReportListGrid* m_pInputList;
    ReportListGrid* m_pOutputList;
    CFehlerprotokollDlg* m_pLogDlg;

    ConverterMessageBoxAdapter m_Messages;
    CSatzKonverter m_Konverter;

    std::filesystem::path m_strInputPath;
    std::filesystem::path m_strOutputPath;
    bool m_bVariableLength = false;
    bool m_bConvertUmlauts = false;
    bool m_bUpperCase = false;
    char m_cInputSeparator = ';';
    char m_cOutputSeparator = ';';
    char m_cInputDecimal = '.';
    char m_cOutputDecimal = ' ';
};

}  // namespace quembra
