#pragma once

#include <QDialog>

#include <filesystem>

class QPlainTextEdit;

// "&Neu in dieser Version...": shows the news text file of the program folder, or a line saying
// that it is missing or empty.
class CNewsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewsDlg(const std::filesystem::path& file, QWidget* parent = nullptr);

    QString text() const;

private:
    QPlainTextEdit* m_pText;
};
