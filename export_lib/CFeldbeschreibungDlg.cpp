#include "export_lib/CFeldbeschreibungDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "export_lib/CFeldbeschreibung.h"
#include "export_lib/NumberText.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/ReportListGrid.h"
#include "export_lib/TextLines.h"
#include "platform/grid/FileChooser.h"
#include "platform/text/CodePage.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/MessageBox.h"

namespace quembra {
namespace {

namespace fs = std::filesystem;
using platform::ui::MB_ICONEXCLAMATION;
using platform::ui::MB_ICONSTOP;
using platform::ui::MB_OK;

constexpr char kFilter[] = "Qmb Dateien (*.dgm);;Alle Dateien (*.*)";
constexpr char kDefaultSuffix[] = "dgm";
// Our wording of the message the window framework gives for an edit that holds no number.
constexpr char kNoNumber[] = "Geben Sie eine Zahl ein.";
// Integer edits take at most nine digits, so that their value always fits.
constexpr int kDigitsMax = 9;
constexpr int kTextMax = static_cast<int>(CFeldbeschreibung::TextMax);
// The operand as the form shows it, as many digits as a double keeps.
constexpr int kOperandDigits = 15;

std::string display(std::string_view bytes) { return platform::toUtf8(bytes, platform::CodePage::Windows1252); }
std::string fileBytes(const std::string& utf8) { return platform::fromUtf8(utf8, platform::CodePage::Windows1252); }
std::string text(const QLineEdit* edit) { return edit->text().toStdString(); }
void setText(QLineEdit* edit, std::string_view value) { edit->setText(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))); }

bool isOneOf(int kind, std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

QLineEdit* numberEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(kDigitsMax);
    return edit;
}

QComboBox* list(const char* name, std::span<const std::string_view> items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string_view item : items) box->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    return box;
}

QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CFeldbeschreibungDlg::CFeldbeschreibungDlg(QWidget* parent)
    : QDialog(parent),
      m_pPathEdit(new QLineEdit(this)),
      m_pOeffnenButton(button("Öffnen", "oeffnenButton", this)),
      m_pKindList(new QComboBox(this)),
      m_pFeldNrEdit(numberEdit("feldNrEdit", this)),
      m_pLaengeEdit(numberEdit("laengeEdit", this)),
      m_pDezEdit(numberEdit("dezEdit", this)),
      m_pOpList(list("opList", kOperationTexts, this)),
      m_pBerWertEdit(new QLineEdit(this)),
      m_pRundList(list("rundList", kRoundingTexts, this)),
      m_pStellenList(list("stellenList", kPlacesTexts, this)),
      m_pKonstanteEdit(new QLineEdit(this)),
      m_pBeschreibungEdit(new QLineEdit(this)),
      m_pHinzufuegenButton(button("Hinzufügen", "hinzufuegenButton", this)),
      m_pEinfuegenButton(button("Einfügen", "einfuegenButton", this)),
      m_pAendernButton(button("Ändern", "aendernButton", this)),
      m_pLoeschenButton(button("Löschen", "loeschenButton", this)),
      m_pAlleLoeschenButton(button("Alle löschen", "alleLoeschenButton", this)),
      m_pNachObenButton(button("nach oben ", "nachObenButton", this)),
      m_pNachUntenButton(button("nach unten", "nachUntenButton", this)),
      m_pSpeichernButton(button("Speichern", "speichernButton", this)),
      m_pBeendenButton(button("Beenden", "beendenButton", this)),
      m_pList(new ReportListGrid(this)) {
    setWindowTitle(QStringLiteral("Export - Feldbeschreibung"));
    m_pPathEdit->setObjectName("pathEdit");
    m_pPathEdit->setReadOnly(true);
    m_pKindList->setObjectName("kindList");
    m_pBerWertEdit->setObjectName("berWertEdit");
    m_pBerWertEdit->setAlignment(Qt::AlignRight);
    m_pKonstanteEdit->setObjectName("konstanteEdit");
    m_pKonstanteEdit->setMaxLength(kTextMax);
    m_pBeschreibungEdit->setObjectName("beschreibungEdit");
    m_pBeschreibungEdit->setMaxLength(kTextMax);
    m_pList->setObjectName("feldList");
    // "Einfügen" is the dialog's OK command, which Enter gives.
    m_pEinfuegenButton->setDefault(true);

    auto* fileGroup = new QGroupBox(this);
    auto* fileLayout = new QHBoxLayout(fileGroup);
    fileLayout->addWidget(m_pPathEdit, 1);
    fileLayout->addWidget(m_pOeffnenButton);

    auto* formGroup = new QGroupBox(this);
    auto* form = new QGridLayout(formGroup);
    auto label = [this](const char* caption) { return new QLabel(QString::fromUtf8(caption), this); };
    form->addWidget(label("Feldtype:"), 0, 0);
    form->addWidget(m_pKindList, 0, 1);
    form->addWidget(label("Feldnummer:"), 1, 0);
    form->addWidget(m_pFeldNrEdit, 1, 1);
    form->addWidget(label("Feldlänge:"), 2, 0);
    form->addWidget(m_pLaengeEdit, 2, 1);
    form->addWidget(label("Dezimalstellen:"), 2, 2);
    form->addWidget(m_pDezEdit, 2, 3);
    form->addWidget(label("Formel:"), 3, 0);
    form->addWidget(m_pOpList, 3, 1);
    form->addWidget(m_pBerWertEdit, 3, 2, 1, 2);
    form->addWidget(label("Rundung:"), 4, 0);
    form->addWidget(m_pRundList, 4, 1);
    form->addWidget(label("Stellen"), 4, 2);
    form->addWidget(m_pStellenList, 4, 3);
    form->addWidget(label("Konstante:"), 5, 0);
    form->addWidget(m_pKonstanteEdit, 5, 1, 1, 3);
    form->addWidget(label("Feldbeschreibung:"), 6, 0);
    form->addWidget(m_pBeschreibungEdit, 6, 1, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(fileGroup);
    left->addWidget(formGroup);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_pHinzufuegenButton, m_pEinfuegenButton, m_pAendernButton}) buttons->addWidget(b);
    buttons->addSpacing(8);
    for (QPushButton* b : {m_pLoeschenButton, m_pAlleLoeschenButton}) buttons->addWidget(b);
    buttons->addSpacing(8);
    for (QPushButton* b : {m_pNachObenButton, m_pNachUntenButton}) buttons->addWidget(b);
    buttons->addSpacing(8);
    for (QPushButton* b : {m_pSpeichernButton, m_pBeendenButton}) buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList, 1);
    resize(700, 490);

    connect(m_pOeffnenButton, &QPushButton::clicked, this, [this] { OnOeffnen(); });
    connect(m_pHinzufuegenButton, &QPushButton::clicked, this, [this] { OnHinzufuegen(); });
    connect(m_pEinfuegenButton, &QPushButton::clicked, this, [this] { OnEinfuegen(); });
    connect(m_pAendernButton, &QPushButton::clicked, this, [this] { OnAendern(); });
    connect(m_pLoeschenButton, &QPushButton::clicked, this, [this] { OnLoeschen(); });
    connect(m_pAlleLoeschenButton, &QPushButton::clicked, this, [this] { OnAlleLoeschen(); });
    connect(m_pNachObenButton, &QPushButton::clicked, this, [this] { OnNachOben(); });
    connect(m_pNachUntenButton, &QPushButton::clicked, this, [this] { OnNachUnten(); });
    connect(m_pSpeichernButton, &QPushButton::clicked, this, [this] { OnSpeichern(); });
    connect(m_pBeendenButton, &QPushButton::clicked, this, &QDialog::reject);
    // Only the user's choice of a kind resets the entry; showing a row sets the list quietly.
    connect(m_pKindList, &QComboBox::activated, this, [this] { OnKindChanged(); });
    for (QLineEdit* edit : {m_pFeldNrEdit, m_pLaengeEdit, m_pDezEdit}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateControlState(); });
    }
    connect(m_pStellenList, &QComboBox::currentIndexChanged, this, [this] { UpdateControlState(); });
    connect(m_pList, &ReportListGrid::rowClicked, this, [this](int row) { OnRowClicked(row); });
    connect(m_pList, &ReportListGrid::rowEntered, this, [this](int row) { OnRowEntered(row); });
}

CFeldbeschreibungDlg::~CFeldbeschreibungDlg() = default;

int CFeldbeschreibungDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CFeldbeschreibungDlg::OnInitDialog() {
    m_bUpdate = false;
    m_pKindList->clear();
    for (const std::string_view kind : kKindTexts) m_pKindList->addItem(QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())));
    m_pKindList->setCurrentIndex(TypAlphanumerisch);
    m_pOpList->setCurrentIndex(OpKeine);
    m_pRundList->setCurrentIndex(0);
    m_pStellenList->setCurrentIndex(0);
    setText(m_pFeldNrEdit, "0");
    setText(m_pLaengeEdit, "0");
    setText(m_pDezEdit, "0");
    setText(m_pBerWertEdit, "0");
    m_pList->setColumns({{"lfd Nr", 45},
                         {"Feldnr.", 45},
                         {"Typ", 45},
                         {"Länge", 45},
                         {"Dez.", 45},
                         {"Op", 40},
                         {"Ber.Wert", 60, true},
                         {"Rund", 45},
                         {"Stellen", 45},
                         {"Konstante", 60},
                         {"Feldbeschreibung", 200}});
    m_bUpdate = true;
    UpdateControlState();
}

bool CFeldbeschreibungDlg::ReadControls() {
    m_strPath = text(m_pPathEdit);
    // The integer edits take digits only; an empty one reads 0.
    m_nFeldNr = leadingInt(text(m_pFeldNrEdit));
    m_nLaenge = leadingInt(text(m_pLaengeEdit));
    m_nDez = leadingInt(text(m_pDezEdit));
    const std::string operand = text(m_pBerWertEdit);
    if (operand.find_first_not_of(' ') == std::string::npos) {
        m_dBerWert = 0.0;
    } else if (const std::optional<double> value = wholeDouble(operand)) {
        m_dBerWert = *value;
    } else {
        platform::ui::showMessage(kNoNumber, MB_OK | MB_ICONEXCLAMATION, std::string(kMessageTitle));
        return false;
    }
    m_strKonstante = text(m_pKonstanteEdit);
    m_strBeschreibung = text(m_pBeschreibungEdit);
    return true;
}

bool CFeldbeschreibungDlg::IsEntryValid(int kind) const {
    const bool needsColumn = kind == TypAlphanumerisch || kind == TypNumerisch;
    return kind >= 0 && (m_nFeldNr != 0 || !needsColumn) && m_nLaenge != 0 && m_nDez <= m_nLaenge &&
           !m_strPath.empty() && m_pStellenList->currentIndex() <= m_nDez;
}

void CFeldbeschreibungDlg::UpdateControlState() {
    if (!m_bUpdate) return;
    ReadControls();
    const int kind = m_pKindList->currentIndex();
    const bool path = !m_strPath.empty();

    m_pOpList->setEnabled(kind == TypNumerisch);
    m_pBerWertEdit->setEnabled(kind == TypNumerisch);
    const bool rounded = isOneOf(kind, {TypNumerisch, TypSumme});
    m_pRundList->setEnabled(rounded);
    m_pStellenList->setEnabled(rounded);

    // "Hinzufügen" also needs a path; it follows the entry's check below.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pKindList, m_pLaengeEdit, m_pBeschreibungEdit}) w->setEnabled(path);
    m_pFeldNrEdit->setEnabled(path && isOneOf(kind, {TypAlphanumerisch, TypNumerisch}));

    m_pSpeichernButton->setEnabled(!m_Rows.empty());
    m_pAlleLoeschenButton->setEnabled(!m_Rows.empty());

    if (kind == TypAlphanumerisch) {
        m_nDez = 0;
        const QSignalBlocker quiet(m_pDezEdit);
        setText(m_pDezEdit, "0");
    }
    m_pDezEdit->setEnabled(isOneOf(kind, {TypNumerisch, TypKonstanteZahl, TypSumme}));
    m_pKonstanteEdit->setEnabled(isOneOf(kind, {TypKonstanteText, TypKonstanteZahl, TypSumme, TypString, TypNum}));

    const bool valid = IsEntryValid(kind);
    const bool current = m_nCurrent >= 0;
    m_pEinfuegenButton->setEnabled(current && valid);
    m_pAendernButton->setEnabled(current && valid);
    m_pHinzufuegenButton->setEnabled(valid);

    m_pLoeschenButton->setEnabled(current);
    m_pNachObenButton->setEnabled(current && m_nCurrent > 0);
    m_pNachUntenButton->setEnabled(current && static_cast<std::size_t>(m_nCurrent) + 1 < m_Rows.size());
}

void CFeldbeschreibungDlg::OnKindChanged() {
    const int kind = m_pKindList->currentIndex();
    m_bUpdate = false;
    setText(m_pKonstanteEdit, kind == TypKonstanteZahl ? "0" : "");
    if (!isOneOf(kind, {TypNumerisch, TypKonstanteZahl, TypSumme})) setText(m_pDezEdit, "0");
    if (!isOneOf(kind, {TypAlphanumerisch, TypNumerisch})) setText(m_pFeldNrEdit, "0");
    if (kind != TypNumerisch) {
        m_pOpList->setCurrentIndex(OpKeine);
        setText(m_pBerWertEdit, "0");
    }
    if (!isOneOf(kind, {TypNumerisch, TypSumme})) {
        m_pStellenList->setCurrentIndex(0);
        m_pRundList->setCurrentIndex(0);
    }
    m_bUpdate = true;
    UpdateControlState();
}

bool CFeldbeschreibungDlg::WriteEntry(std::size_t index, bool newRow) {
    if (!ReadControls()) return false;
    const int kind = m_pKindList->currentIndex();
    if (!IsEntryValid(kind)) return false;
    if (newRow && m_Rows.size() >= static_cast<std::size_t>(ReportListGrid::kMaxRows)) return false;
    if (index > m_Rows.size() || (!newRow && index == m_Rows.size())) return false;

    DescriptionRow row;
    row.kind = kind;
    row.text[ColFeldNr] = std::to_string(m_nFeldNr);
    row.text[ColTyp] = codeText(kKindTexts, kind);
    row.text[ColLaenge] = std::to_string(m_nLaenge);
    row.text[ColDez] = std::to_string(m_nDez);
    row.text[ColOp] = codeText(kOperationTexts, m_pOpList->currentIndex());
    row.text[ColBerWert] = FormatBerWert(m_dBerWert);
    row.text[ColRund] = codeText(kRoundingTexts, m_pRundList->currentIndex());
    const int places = m_pStellenList->currentIndex();
    row.text[ColStellen] = places >= 0 ? codeText(kPlacesTexts, places) : std::string_view{};
    row.text[ColKonstante] = fileBytes(m_strKonstante);
    row.text[ColBeschreibung] = fileBytes(m_strBeschreibung);
    if (newRow) {
        m_Rows.insert(m_Rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    } else {
        m_Rows[index] = std::move(row);
    }
    RenderRows(index);
    return true;
}

void CFeldbeschreibungDlg::ShowRow(std::size_t index) {
    if (index >= m_Rows.size()) return;
    const DescriptionRow& row = m_Rows[index];
    const bool update = std::exchange(m_bUpdate, false);
    setText(m_pFeldNrEdit, row.text[ColFeldNr]);
    m_pKindList->setCurrentIndex(row.kind);
    setText(m_pLaengeEdit, row.text[ColLaenge]);
    setText(m_pDezEdit, row.text[ColDez]);
    m_pOpList->setCurrentIndex(textCode(kOperationTexts, row.text[ColOp]));
    setText(m_pBerWertEdit, printSignificant(leadingDouble(row.text[ColBerWert]), kOperandDigits));
    m_pRundList->setCurrentIndex(textCode(kRoundingTexts, row.text[ColRund]));
    setText(m_pKonstanteEdit, display(row.text[ColKonstante]));
    setText(m_pBeschreibungEdit, display(row.text[ColBeschreibung]));
    const std::int32_t places = leadingInt(row.text[ColStellen]);
    m_pStellenList->setCurrentIndex(places >= 0 && places < m_pStellenList->count() ? places : -1);
    m_bUpdate = update;
}

void CFeldbeschreibungDlg::ClearForm() {
    const bool update = std::exchange(m_bUpdate, false);
    for (QLineEdit* edit : {m_pFeldNrEdit, m_pLaengeEdit, m_pDezEdit, m_pBerWertEdit}) setText(edit, "0");
    m_pKindList->setCurrentIndex(TypAlphanumerisch);
    m_pOpList->setCurrentIndex(OpKeine);
    m_pRundList->setCurrentIndex(0);
    m_pKonstanteEdit->clear();
    m_pBeschreibungEdit->clear();
    m_bUpdate = update;
}

void CFeldbeschreibungDlg::SelectRow(std::size_t index) {
    m_nCurrent = static_cast<int>(index);
    m_pList->selectRow(m_nCurrent + 1);
    ShowRow(index);
    UpdateControlState();
}

void CFeldbeschreibungDlg::RenderRows(std::size_t from) {
    const bool update = std::exchange(m_bUpdate, false);
    m_pList->setUpdatesLocked(true);
    m_pList->resizeRows(static_cast<int>(m_Rows.size()));
    std::vector<std::string> texts(DescriptionColumnCount + 1);
    for (std::size_t i = from; i < m_Rows.size(); ++i) {
        texts[0] = std::to_string(i + 1);
        for (std::size_t c = 0; c < DescriptionColumnCount; ++c) texts[c + 1] = display(m_Rows[i].text[c]);
        m_pList->setRowTexts(static_cast<int>(i) + 1, texts);
    }
    m_pList->setUpdatesLocked(false);
    m_bUpdate = update;
}

void CFeldbeschreibungDlg::OnHinzufuegen() {
    if (!WriteEntry(m_Rows.size(), true)) return;
    ClearForm();
    m_pKindList->setFocus();
    SelectRow(m_Rows.size() - 1);
}

void CFeldbeschreibungDlg::OnEinfuegen() {
    if (m_nCurrent < 0 || !WriteEntry(static_cast<std::size_t>(m_nCurrent), true)) return;
    SelectRow(static_cast<std::size_t>(m_nCurrent));
}

void CFeldbeschreibungDlg::OnAendern() {
    if (m_nCurrent < 0 || !WriteEntry(static_cast<std::size_t>(m_nCurrent), false)) return;
    SelectRow(static_cast<std::size_t>(m_nCurrent));
}

void CFeldbeschreibungDlg::OnLoeschen() {
    if (m_nCurrent < 0 || static_cast<std::size_t>(m_nCurrent) >= m_Rows.size()) return;
    const auto index = static_cast<std::size_t>(m_nCurrent);
    m_Rows.erase(m_Rows.begin() + static_cast<std::ptrdiff_t>(index));
    m_nCurrent = -1;
    RenderRows(index);
    m_pList->selectRow(0);
    ClearForm();
    UpdateControlState();
}

void CFeldbeschreibungDlg::OnAlleLoeschen() {
    m_Rows.clear();
    m_nCurrent = -1;
    RenderRows(0);
    m_pList->selectRow(0);
    ClearForm();
    UpdateControlState();
}

void CFeldbeschreibungDlg::OnNachOben() {
    if (m_nCurrent <= 0 || static_cast<std::size_t>(m_nCurrent) >= m_Rows.size()) return;
    const auto index = static_cast<std::size_t>(m_nCurrent);
    std::swap(m_Rows[index], m_Rows[index - 1]);
    RenderRows(index - 1);
    SelectRow(index - 1);
}

void CFeldbeschreibungDlg::OnNachUnten() {
    if (m_nCurrent < 0 || static_cast<std::size_t>(m_nCurrent) + 1 >= m_Rows.size()) return;
    const auto index = static_cast<std::size_t>(m_nCurrent);
    std::swap(m_Rows[index], m_Rows[index + 1]);
    RenderRows(index);
    SelectRow(index + 1);
}

void CFeldbeschreibungDlg::OnRowClicked(int row) {
    ClearForm();
    if (row < 1 || static_cast<std::size_t>(row) > m_Rows.size()) {
        m_nCurrent = -1;
    } else {
        m_nCurrent = row - 1;
        ShowRow(static_cast<std::size_t>(m_nCurrent));
    }
    UpdateControlState();
}

void CFeldbeschreibungDlg::OnRowEntered(int row) {
    if (row < 1 || static_cast<std::size_t>(row) > m_Rows.size()) return;
    // The row the user moved to is the one the row buttons work on.
    m_nCurrent = row - 1;
    ShowRow(static_cast<std::size_t>(m_nCurrent));
    UpdateControlState();
}

std::string CFeldbeschreibungDlg::ChooseFile() {
    const platform::grid::FileRequest request{platform::grid::FileRequest::Mode::Open, kFilter, kDefaultSuffix, this};
    platform::grid::FileChooser* installed = platform::grid::setFileChooser(nullptr);
    platform::grid::setFileChooser(installed);
    if (installed) return installed->choose(request);
    // The grid's own open dialog takes existing files only; this one also takes a new name in an
    // existing folder, which starts a new file.
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kFilter));
    dialog.setDefaultSuffix(QString::fromUtf8(kDefaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const std::string chosen = dialog.selectedFiles().constFirst().toStdString();
    std::error_code ec;
    return fs::is_directory(fs::path(chosen).parent_path(), ec) ? chosen : std::string();
}

void CFeldbeschreibungDlg::OnOeffnen() {
    const std::string chosen = ChooseFile();
    if (chosen.empty()) return;
    m_nCurrent = -1;
    m_Rows.clear();
    RenderRows(0);
    m_pList->selectRow(0);
    ClearForm();
    setText(m_pPathEdit, chosen);
    LoadFile();
    ClearForm();
    UpdateControlState();
}

void CFeldbeschreibungDlg::LoadFile() {
    // A file that cannot be opened is a new one: the grid stays empty.
    std::ifstream file;
    if (!openForReading(file, fs::path(text(m_pPathEdit)))) return;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    m_Rows = ParseDescriptionRows(bytes);
    if (m_Rows.size() > static_cast<std::size_t>(ReportListGrid::kMaxRows)) m_Rows.resize(ReportListGrid::kMaxRows);
    RenderRows(0);
}

void CFeldbeschreibungDlg::OnSpeichern() {
    const fs::path path(text(m_pPathEdit));
    const std::string bytes = WriteDescriptionRows(m_Rows);
    // The rows stay in the grid either way; a failed write leaves the old file whole.
    if (!platform::ui::replaceFileContents(path, bytes)) {
        platform::ui::showMessage(formatMessage(MsgDateiNichtGeoeffnet, path.string()), MB_OK | MB_ICONSTOP,
                                  std::string(kMessageTitle));
    }
}

}  // namespace quembra
