#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {

// "Druckereinrichtung": the printer every print of the program goes to, or a PDF file. OK makes the
// choice the application printer's for the rest of the session.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    void accept() override;

private:
    void UpdateFileField();
    void Browse();

    QComboBox* m_pPrinterBox;
    QLineEdit* m_pFileEdit;
    QPushButton* m_pBrowseButton;
    QPushButton* m_pOkButton;
};

}  // namespace platform::ui
