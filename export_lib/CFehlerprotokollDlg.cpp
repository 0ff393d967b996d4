#include "export_lib/CFehlerprotokollDlg.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <fstream>
#include <string>
#include <vector>

#include "export_lib/QuembraMessages.h"
#include "export_lib/ReportListGrid.h"
#include "export_lib/TextLines.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

constexpr std::size_t kLogColumns = 4;

// The four columns of a log line; a value holding ";" pushes the rest to the right.
std::vector<std::string> logColumns(std::string_view line) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (texts.size() < kLogColumns) {
        const std::size_t end = line.find(';', start);
        const std::string_view piece = line.substr(start, end == std::string_view::npos ? end : end - start);
        texts.push_back(platform::toUtf8(piece, platform::CodePage::Windows1252));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return texts;
}

}  // namespace

CFehlerprotokollDlg::CFehlerprotokollDlg(QWidget* parent) : QDialog(parent), m_pList(new ReportListGrid(this)) {
    setWindowTitle(QStringLiteral("Geschriebene Datensätze"));
    m_pList->setObjectName("logList");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    resize(580, 320);
}

void CFehlerprotokollDlg::showErrorLog(const std::filesystem::path& logPath) {
    m_strLogPath = logPath;
    OnInitDialog();
    exec();
}

void CFehlerprotokollDlg::OnInitDialog() {
    setWindowTitle(QString::fromStdString("Fehlerprotokoll: " + m_strLogPath.string()));
    m_pList->setColumns({{"Zeile", 45}, {"Feld", 45}, {"Wert", 150}, {"Fehler", 300}});

    std::ifstream log;
    if (!openForReading(log, m_strLogPath)) {
        platform::ui::showMessage(formatMessage(MsgDateiNichtGeoeffnet, m_strLogPath.string()),
                                  platform::ui::MB_OK | platform::ui::MB_ICONSTOP, std::string(kMessageTitle));
        return;
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (static_cast<int>(rows.size()) < ReportListGrid::kMaxRows && readLine(log, line)) {
        rows.push_back(logColumns(line));
    }
    m_pList->resizeRows(static_cast<int>(rows.size()));
    for (int row = 1; row <= m_pList->rowCount(); ++row) m_pList->setRowTexts(row, rows[static_cast<std::size_t>(row) - 1]);
}

void CFehlerprotokollDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quembra
