#include "export_lib/CExportDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "export_lib/CFehlerprotokollDlg.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/ReportListGrid.h"
#include "export_lib/TextLines.h"
#include "platform/grid/FileChooser.h"
#include "platform/text/CodePage.h"
#include "platform/ui/FieldWidth.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

namespace fs = std::filesystem;
using platform::grid::FileRequest;
constexpr int kWidestPathField = 420;

// The file dialogs' filters: each entry's text followed by the patterns Qt filters by.
constexpr char kImportFilter[] = "Qmb Importdateien (.imp;.dat) (*.imp *.dat);;Alle Dateien (*.*)";
constexpr char kExportFilter[] = "Qmb Exportdateien (.qmb;.asc) (*.qmb *.asc)";
constexpr char kDefaultSuffix[] = "qmb";
constexpr int kListColumnWidth = 80;

std::string displayText(std::string_view bytes) { return platform::toUtf8(bytes, platform::CodePage::Windows1252); }

// The first `count` pieces of a line split at the separator; missing ones are empty.
std::vector<std::string> pieces(std::string_view line, char separator, std::size_t count) {
    std::vector<std::string> result;
    result.reserve(count);
    std::size_t start = 0;
    bool more = true;
    while (result.size() < count) {
        if (!more) {
            result.emplace_back();
            continue;
        }
        const std::size_t end = line.find(separator, start);
        result.push_back(displayText(line.substr(start, end == std::string_view::npos ? end : end - start)));
        more = end != std::string_view::npos;
        start = end + 1;
    }
    return result;
}

std::size_t pieceCount(std::string_view line, char separator) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1;
}

bool isNumberKind(std::int32_t typ) {
    return typ != TypAlphanumerisch && typ != TypKonstanteText && typ != TypString;
}

void fileMessage(const fs::path& path) {
    platform::ui::showMessage(formatMessage(MsgDateiNichtGeoeffnet, path.string()),
                              platform::ui::MB_OK | platform::ui::MB_ICONSTOP, std::string(kMessageTitle));
}

QRadioButton* radio(const char* text, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

void fillRows(ReportListGrid& list, const std::vector<std::vector<std::string>>& rows) {
    list.setUpdatesLocked(true);
    list.resizeRows(static_cast<int>(rows.size()));
    for (int row = 1; row <= list.rowCount(); ++row) list.setRowTexts(row, rows[static_cast<std::size_t>(row) - 1]);
    list.setUpdatesLocked(false);
}

}  // namespace

CExportDlg::CExportDlg(QWidget* parent)
    : QDialog(parent),
      m_pInputEdit(new QLineEdit(this)),
      m_pInputButton(new QPushButton(QStringLiteral("---"), this)),
      m_pInputSemicolon(nullptr),
      m_pInputTab(nullptr),
      m_pInputComma(nullptr),
      m_pInputPoint(nullptr),
      m_pAnsichtButton(new QPushButton(QStringLiteral("Ansicht"), this)),
      m_pOutputEdit(new QLineEdit(this)),
      m_pOutputButton(new QPushButton(QStringLiteral("---"), this)),
      m_pOutputSeparatorGroup(new QGroupBox(QStringLiteral("Trennzeichen"), this)),
      m_pOutputSemicolon(nullptr),
      m_pOutputTab(nullptr),
      m_pOutputNone(nullptr),
      m_pOutputComma(nullptr),
      m_pOutputPoint(nullptr),
      m_pVariableLengthBox(new QCheckBox(QStringLiteral("variable Feldlänge"), this)),
      m_pUmlauteBox(new QCheckBox(QStringLiteral("Umlaute umwandeln (ä=ae)"), this)),
      m_pUpperCaseBox(new QCheckBox(QStringLiteral("Texte in Großbuchstaben"), this)),
      m_pExportButton(new QPushButton(QStringLiteral("Export"), this)),
      m_pInputList(new ReportListGrid(this)),
      m_pOutputList(new ReportListGrid(this)),
      m_pLogDlg(new CFehlerprotokollDlg(this)),
      m_Konverter(m_Messages, *m_pLogDlg) {
    setWindowTitle(QStringLiteral("Export"));
    m_pInputEdit->setObjectName("inputEdit");
    m_pInputEdit->setReadOnly(true);
    m_pInputButton->setObjectName("inputButton");
    m_pAnsichtButton->setObjectName("ansichtButton");
    m_pOutputEdit->setObjectName("outputEdit");
    m_pOutputButton->setObjectName("outputButton");
    // The two files side by side, each path whole as far as the smallest screen allows.
    for (QLineEdit* path : {m_pInputEdit, m_pOutputEdit}) platform::ui::widenWithText(*path, kWidestPathField);
    m_pOutputSeparatorGroup->setObjectName("outputSeparatorGroup");
    m_pVariableLengthBox->setObjectName("variableLengthBox");
    m_pUmlauteBox->setObjectName("umlauteBox");
    m_pUpperCaseBox->setObjectName("upperCaseBox");
    m_pExportButton->setObjectName("exportButton");
    m_pExportButton->setDefault(true);
    m_pInputList->setObjectName("inputList");
    m_pOutputList->setObjectName("outputList");
    for (QPushButton* small : {m_pInputButton, m_pOutputButton}) small->setFixedWidth(24);

    auto* inputSeparator = new QGroupBox(QStringLiteral("Trennzeichen"), this);
    m_pInputSemicolon = radio("Strichpunkt", "inputSemicolon", inputSeparator);
    m_pInputTab = radio("Tabulator", "inputTab", inputSeparator);
    auto* inputSeparatorLayout = new QVBoxLayout(inputSeparator);
    inputSeparatorLayout->addWidget(m_pInputSemicolon);
    inputSeparatorLayout->addWidget(m_pInputTab);
    auto* inputDecimal = new QGroupBox(QStringLiteral("Dezimalzeichen"), this);
    m_pInputComma = radio("Komma", "inputComma", inputDecimal);
    m_pInputPoint = radio("Punkt", "inputPoint", inputDecimal);
    auto* inputDecimalLayout = new QVBoxLayout(inputDecimal);
    inputDecimalLayout->addWidget(m_pInputComma);
    inputDecimalLayout->addWidget(m_pInputPoint);

    m_pOutputSemicolon = radio("Strichpunkt", "outputSemicolon", m_pOutputSeparatorGroup);
    m_pOutputTab = radio("Tabulator", "outputTab", m_pOutputSeparatorGroup);
    auto* outputSeparatorLayout = new QVBoxLayout(m_pOutputSeparatorGroup);
    outputSeparatorLayout->addWidget(m_pOutputSemicolon);
    outputSeparatorLayout->addWidget(m_pOutputTab);
    auto* outputDecimal = new QGroupBox(QStringLiteral("Dezimalzeichen"), this);
    m_pOutputNone = radio("Keines", "outputNone", outputDecimal);
    m_pOutputComma = radio("Komma", "outputComma", outputDecimal);
    m_pOutputPoint = radio("Punkt", "outputPoint", outputDecimal);
    auto* outputDecimalLayout = new QVBoxLayout(outputDecimal);
    outputDecimalLayout->addWidget(m_pOutputNone);
    outputDecimalLayout->addWidget(m_pOutputComma);
    outputDecimalLayout->addWidget(m_pOutputPoint);

    auto* inputGroup = new QGroupBox(QStringLiteral("Eingabedatei"), this);
    auto* inputLayout = new QGridLayout(inputGroup);
    inputLayout->addWidget(m_pInputEdit, 0, 0, 1, 2);
    inputLayout->addWidget(m_pInputButton, 0, 2);
    inputLayout->addWidget(inputSeparator, 1, 0);
    inputLayout->addWidget(inputDecimal, 2, 0);
    inputLayout->addWidget(m_pAnsichtButton, 2, 1, 1, 2, Qt::AlignRight | Qt::AlignBottom);

    auto* options = new QVBoxLayout;
    options->addWidget(m_pVariableLengthBox);
    options->addWidget(m_pUmlauteBox);
    options->addWidget(m_pUpperCaseBox);
    options->addStretch();
    auto* outputGroup = new QGroupBox(QStringLiteral("Ausgabedatei"), this);
    auto* outputLayout = new QGridLayout(outputGroup);
    outputLayout->addWidget(m_pOutputEdit, 0, 0, 1, 2);
    outputLayout->addWidget(m_pOutputButton, 0, 2);
    outputLayout->addWidget(m_pOutputSeparatorGroup, 1, 0);
    outputLayout->addLayout(options, 1, 1, 1, 2);
    outputLayout->addWidget(outputDecimal, 2, 0);
    outputLayout->addWidget(m_pExportButton, 2, 1, 1, 2, Qt::AlignRight | Qt::AlignBottom);

    auto* files = new QHBoxLayout;
    files->addWidget(inputGroup, 173);
    files->addWidget(outputGroup, 219);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(m_pInputList, 1);
    layout->addWidget(m_pOutputList, 1);
    resize(620, 470);

    connect(m_pInputButton, &QPushButton::clicked, this, [this] { OnInputFile(); });
    connect(m_pOutputButton, &QPushButton::clicked, this, [this] { OnOutputFile(); });
    connect(m_pAnsichtButton, &QPushButton::clicked, this, [this] { OnAnsicht(); });
    connect(m_pExportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_pInputEdit, &QLineEdit::textChanged, this, [this] { UpdatePathButtons(); });
    connect(m_pOutputEdit, &QLineEdit::textChanged, this, [this] { UpdatePathButtons(); });
    connect(m_pVariableLengthBox, &QCheckBox::clicked, this, [this] { UpdateSeparatorGroup(); });
}

CExportDlg::~CExportDlg() = default;

int CExportDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CExportDlg::OnInitDialog() {
    m_pInputSemicolon->setChecked(true);
    m_pInputPoint->setChecked(true);
    m_pOutputSemicolon->setChecked(true);
    m_pOutputNone->setChecked(true);
    for (QCheckBox* box : {m_pVariableLengthBox, m_pUmlauteBox, m_pUpperCaseBox}) box->setChecked(false);
    UpdateSeparatorGroup();
    UpdatePathButtons();
}

void CExportDlg::UpdatePathButtons() {
    const bool input = !m_pInputEdit->text().isEmpty();
    m_pAnsichtButton->setEnabled(input);
    m_pExportButton->setEnabled(input && !m_pOutputEdit->text().isEmpty());
}

void CExportDlg::UpdateSeparatorGroup() { m_pOutputSeparatorGroup->setEnabled(m_pVariableLengthBox->isChecked()); }

void CExportDlg::OnInputFile() {
    const std::string path = platform::grid::chooseFile({FileRequest::Mode::Open, kImportFilter, kDefaultSuffix, this});
    if (!path.empty()) m_pInputEdit->setText(QString::fromStdString(path));
    UpdatePathButtons();
}

void CExportDlg::OnOutputFile() {
    const std::string path = platform::grid::chooseFile({FileRequest::Mode::Save, kExportFilter, kDefaultSuffix, this});
    if (!path.empty()) m_pOutputEdit->setText(QString::fromStdString(path));
    UpdatePathButtons();
}

void CExportDlg::ReadControls() {
    m_strInputPath = fs::path(m_pInputEdit->text().toStdString());
    m_strOutputPath = fs::path(m_pOutputEdit->text().toStdString());
    m_cInputSeparator = m_pInputTab->isChecked() ? '\t' : ';';
    m_cOutputSeparator = m_pOutputTab->isChecked() ? '\t' : ';';
    m_cInputDecimal = m_pInputComma->isChecked() ? ',' : '.';
    m_cOutputDecimal = m_pOutputPoint->isChecked() ? '.' : m_pOutputComma->isChecked() ? ',' : ' ';
    m_bVariableLength = m_pVariableLengthBox->isChecked();
    m_bConvertUmlauts = m_pUmlauteBox->isChecked();
    m_bUpperCase = m_pUpperCaseBox->isChecked();
}

void CExportDlg::OnAnsicht() {
    ReadControls();
    std::ifstream input;
    if (!openForReading(input, m_strInputPath)) {
        fileMessage(m_strInputPath);
        return;
    }
    m_pInputList->setColumns({});
    std::string line;
    if (!readLine(input, line)) {
        platform::ui::showMessage(messageText(MsgKeineDatensaetze), platform::ui::MB_OK | platform::ui::MB_ICONSTOP,
                                  std::string(kMessageTitle));
        return;
    }
    const std::size_t count = std::min<std::size_t>(pieceCount(line, m_cInputSeparator), ReportListGrid::kMaxColumns);
    std::vector<ReportListGrid::Column> columns;
    for (std::size_t i = 1; i <= count; ++i) columns.push_back({"Feld - " + std::to_string(i), kListColumnWidth});
    m_pInputList->setColumns(columns);
    std::vector<std::vector<std::string>> rows;
    do {
        rows.push_back(pieces(line, m_cInputSeparator, count));
    } while (static_cast<int>(rows.size()) < ReportListGrid::kMaxRows && readLine(input, line));
    fillRows(*m_pInputList, rows);
}

void CExportDlg::OnExport() {
    ReadControls();
    m_Konverter.InputSeparator = m_cInputSeparator;
    m_Konverter.OutputSeparator = m_cOutputSeparator;
    m_Konverter.InputDecimal = m_cInputDecimal;
    m_Konverter.OutputDecimal = m_cOutputDecimal;
    m_Konverter.VariableLength = m_bVariableLength ? 1 : 0;
    m_Konverter.ConvertUmlauts = m_bConvertUmlauts ? 1 : 0;
    m_Konverter.UpperCase = m_bUpperCase ? 1 : 0;
    if (m_Konverter.ConvertFromDialog(m_strInputPath, m_strOutputPath) == ConverterMessageBox::AnswerYes) {
        ShowWrittenRecords();
    }
}

void CExportDlg::ShowWrittenRecords() {
    const std::vector<CFeldbeschreibung>& fields = m_Konverter.Fields;
    const std::size_t count = std::min<std::size_t>(fields.size(), ReportListGrid::kMaxColumns);
    std::vector<ReportListGrid::Column> columns;
    for (std::size_t i = 0; i < count; ++i) {
        columns.push_back({displayText(fields[i].GetBeschreibung()), kListColumnWidth, isNumberKind(fields[i].Typ)});
    }
    m_pOutputList->setColumns(columns);

    std::ifstream output;
    if (!openForReading(output, m_strOutputPath)) {
        fileMessage(m_strOutputPath);
        return;
    }
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < count; ++i) {
        // As wide as the converter writes the field: a decimal character takes one more place.
        const int length = std::clamp(fields[i].Laenge, 0, CSatzKonverter::MaxFeldLaenge);
        const bool point = fields[i].Dez > 0 && m_cOutputDecimal != ' ';
        widths.push_back(static_cast<std::size_t>(length) + (point ? 1 : 0));
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (static_cast<int>(rows.size()) < ReportListGrid::kMaxRows && readLine(output, line)) {
        if (m_bVariableLength) {
            rows.push_back(pieces(line, m_cOutputSeparator, count));
            continue;
        }
        std::vector<std::string> row;
        std::size_t start = 0;
        for (const std::size_t width : widths) {
            row.push_back(start < line.size() ? displayText(std::string_view(line).substr(start, width)) : std::string());
            start += width;
        }
        rows.push_back(std::move(row));
    }
    fillRows(*m_pOutputList, rows);
}

}  // namespace quembra
