#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/text/ExportTexts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QVBoxLayout;
class ReportHost;
class CTarvCalc;

// What both ASCII export dialogs share: the employee list with check boxes and "Alle
// Dienstnehmer", the output folder with its browse button, the separator and the buttons.
// "Erstellen" writes the file into the folder, reports it and closes the dialog. Each dialog
// lives for one export.
class AsciiExportDialog : public QDialog {
    Q_OBJECT
public:
    // The checked employees' Ids, in list order.
    std::vector<long> CheckedEmployees() const;
    char Separator() const;
    std::string Folder() const;
    QTreeWidget& EmployeeList() const { return *m_pEmployees; }

    void accept() override;

protected:
    AsciiExportDialog(const CTarvCalc& program, const char* title, int helpTopic, QWidget* parent);
    // Adds the common controls below what the derived dialog put into Body().
    void Finish();
    QVBoxLayout* Body() const { return m_pBody; }
    QPushButton& CreateButton() const { return *m_pCreate; }
    virtual void UpdateCreate() = 0;
    // The file name and its lines; the count of employees written. Every text of an employee
    // goes through texts first; the lines do not count once one cannot be written.
    virtual std::string FileName() const = 0;
    virtual std::vector<std::string> Lines(int& written, platform::ExportTexts& texts) = 0;
    virtual std::string CountText(int written) const = 0;
    bool AnyChecked(const QTreeWidget& list) const;
    static void CheckAll(QTreeWidget& list, bool checked);

    void keyPressEvent(QKeyEvent* event) override;

    const CTarvCalc& m_program;

private:
    int m_nHelpTopic;
    QVBoxLayout* m_pBody;
    QTreeWidget* m_pEmployees;
    QCheckBox* m_pAllEmployees;
    QLineEdit* m_pFolder;
    QRadioButton* m_pSemicolon;
    QRadioButton* m_pTab;
    QPushButton* m_pCreate;
};

// Dialog 727: chosen master-data fields of chosen employees into "D%03d%04d.ASC".
class CExportDnStammdatenDlg : public AsciiExportDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 200;
    explicit CExportDnStammdatenDlg(const CTarvCalc& program, QWidget* parent = nullptr);
    QTreeWidget& FieldList() const { return *m_pFields; }

protected:
    void UpdateCreate() override;
    std::string FileName() const override;
    std::vector<std::string> Lines(int& written, platform::ExportTexts& texts) override;
    std::string CountText(int written) const override;

private:
    QTreeWidget* m_pFields;
    QCheckBox* m_pAllFields;
};

// Dialog 724: the payroll accounts of chosen employees for a range of months into
// "K%03d%04d.ASC". Each stored month is recomputed in a calculator of the dialog's own.
class CExportLohnkonto : public AsciiExportDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 220;
    explicit CExportLohnkonto(const CTarvCalc& program, QWidget* parent = nullptr);
    QComboBox& FromBox() const { return *m_pFrom; }
    QComboBox& ToBox() const { return *m_pTo; }

protected:
    void UpdateCreate() override;
    std::string FileName() const override;
    std::vector<std::string> Lines(int& written, platform::ExportTexts& texts) override;
    std::string CountText(int written) const override;

private:
    QComboBox* m_pFrom;
    QComboBox* m_pTo;
    QLineEdit* m_pEmployerName;
};

// Commands 32887 (master data) and 32880 (payroll accounts).
void RegisterAsciiExports(ReportHost& host, const CTarvCalc& program);
