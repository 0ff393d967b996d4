#pragma once

#include <QDialog>

#include <filesystem>

#include "export_lib/ErrorLogViewer.h"

class QKeyEvent;

namespace quembra {

class ReportListGrid;

// The error log of a conversion as a table: one row per rejected field with its record number,
// field number, value and error text. Made beside a converter, shown modally each time the user
// asks to see the rejected records.
class CFehlerprotokollDlg : public QDialog, public ErrorLogViewer {
    Q_OBJECT
public:
    explicit CFehlerprotokollDlg(QWidget* parent = nullptr);

    // Fills the table from the log and runs the dialog modally.
    void showErrorLog(const std::filesystem::path& logPath) override;

    // Caption, columns and the log's lines. A log that cannot be opened is reported and leaves
    // the table empty.
    void OnInitDialog();

    std::filesystem::path m_strLogPath;

protected:
    // The dialog has no buttons: Enter ends it as well as Escape.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReportListGrid* m_pList;
};

}  // namespace quembra
