#include "payroll_app/payments/PaymentDialogs.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextOption>
#include <QVBoxLayout>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include <cmath>

#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/SepaSchema.h"
#include "payroll_app/payments/TargetCalendar.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintTarget.h"
#include "shared/Iban.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

namespace payments {

namespace {

using platform::ui::showMessage;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

std::string MonthText(int year, int month) {
    return (month < 10 ? "0" : "") + std::to_string(month) + "/" + std::to_string(year);
}

// Changes with every commit of another connection to the file, never with the connection's own.
std::int64_t DataVersion(platform::dao::Database& db) {
    platform::dao::Statement version = db.prepare("PRAGMA data_version");
    return version.step() ? version.columnInt64(0) : -1;
}

constexpr const char* kChangedMeanwhile = "Die Daten wurden inzwischen geändert; bitte prüfen Sie die Liste.";

// The first error against the EPC's schema, which the bank checks the file against; empty when
// the file is valid.
std::string SchemaRefusal(const QByteArray& bytes, const std::filesystem::path& schema) {
    return FirstSchemaError(bytes, schema.empty() ? ProgramSepaSchema() : schema);
}

}  // namespace


// ---- Zahlungskonten -------------------------------------------------------------------------

ClientAccountsDialog::ClientAccountsDialog(platform::dao::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("ClientAccountsDialog"));
    setWindowTitle(QStringLiteral("Zahlungskonten"));
    try {
        m_loaded = ReadClientAccounts(db);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("IBAN"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("BIC"), this), 0, 3);
    for (int r = 0; r < kAccountRoles; ++r) {
        const auto role = static_cast<AccountRole>(r);
        const ClientAccount& a = m_loaded[static_cast<std::size_t>(r)];
        grid->addWidget(new QLabel(QString::fromUtf8(AccountRoleName(role)), this), r + 1, 0);
        m_name[r] = new QLineEdit(Q(a.name), this);
        m_name[r]->setMaxLength(70);
        m_iban[r] = new QLineEdit(Q(IbanInGroups(a.iban)), this);
        m_iban[r]->setMaxLength(42);
        m_iban[r]->setMinimumWidth(m_iban[r]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
        m_bic[r] = new QLineEdit(Q(a.bic), this);
        m_bic[r]->setMaxLength(11);
        m_name[r]->setObjectName(QStringLiteral("name%1").arg(r));
        m_iban[r]->setObjectName(QStringLiteral("iban%1").arg(r));
        m_bic[r]->setObjectName(QStringLiteral("bic%1").arg(r));
        grid->addWidget(m_name[r], r + 1, 1);
        grid->addWidget(m_iban[r], r + 1, 2);
        grid->addWidget(m_bic[r], r + 1, 3);
        for (QLineEdit* e : {m_iban[r], m_bic[r]}) {
            connect(e, &QLineEdit::textChanged, this, [this] {
                ClientAccounts typed;
                m_ok->setEnabled(Typed(typed));
            });
        }
    }
    auto* note = new QLabel(QStringLiteral("Die Beitragskontonummer der Krankenkasse (Zahlungsreferenz) ist die "
                                           "\u201EKontonummer\u201C in den Mandantendaten."),
                            this);
    note->setWordWrap(true);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &ClientAccountsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ClientAccountsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(m_reason);
    layout->addWidget(buttons);
}

bool ClientAccountsDialog::Typed(ClientAccounts& accounts) {
    for (int r = 0; r < kAccountRoles; ++r) {
        ClientAccount& a = accounts[static_cast<std::size_t>(r)];
        a.name = S(m_name[r]);
        const std::string iban = S(m_iban[r]);
        if (!iban.empty()) {
            const IbanCheck check = CheckIban(iban);
            if (!check.ok) {
                m_reason->setText(QString::fromUtf8(AccountRoleName(static_cast<AccountRole>(r))) + ": " + Q(check.reason));
                return false;
            }
            a.iban = check.iban;
        }
        const BicCheck bic = CheckBic(S(m_bic[r]));
        if (!bic.ok) {
            m_reason->setText(QString::fromUtf8(AccountRoleName(static_cast<AccountRole>(r))) + ": " + Q(bic.reason));
            return false;
        }
        a.bic = bic.bic;
    }
    m_reason->clear();
    return true;
}

void ClientAccountsDialog::accept() {
    ClientAccounts typed;
    if (!Typed(typed)) return;
    try {
        if (StoreClientAccounts(m_db, m_loaded, typed) == StoreResult::ChangedMeanwhile) {
            showMessage("Die Zahlungskonten wurden inzwischen von einem anderen Benutzer geändert.\n"
                        "Ihre Eingaben wurden nicht gespeichert; bitte öffnen Sie die Zahlungskonten erneut.",
                        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            QDialog::reject();
            return;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return;
    }
    QDialog::accept();
}

// ---- SEPA-Überweisungen ---------------------------------------------------------------------

SepaTransferDialog::SepaTransferDialog(Setup setup, QWidget* parent) : QDialog(parent), m_setup(std::move(setup)) {
    setObjectName(QStringLiteral("SepaTransferDialog"));
    setWindowTitle(QStringLiteral("SEPA-Überweisungen ") + Q(MonthText(m_setup.year, m_setup.month)));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("executionDate"));
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setDate(NextTargetBusinessDay(platform::ui::today()));
    m_dateReason = new QLabel(this);
    m_dateReason->setObjectName(QStringLiteral("dateReason"));
    m_dateReason->setStyleSheet(QStringLiteral("color: #b00000"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("fileState"));
    m_state->setWordWrap(true);
    m_list = new QTableWidget(0, 5, this);
    m_list->setObjectName(QStringLiteral("transferList"));
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Empfänger"), QStringLiteral("IBAN"), QStringLiteral("Betrag"),
         QStringLiteral("Verwendungszweck / Referenz"), QStringLiteral("Vermerk")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto* write = new QPushButton(QStringLiteral("Datei schreiben..."), this);
    write->setObjectName(QStringLiteral("writeButton"));
    auto* print = new QPushButton(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("printButton"));
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(write, &QPushButton::clicked, this, [this] { WriteFile(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        m_dateReason->setText(Q(ExecutionDateRefusal(m_date->date(), platform::ui::today())));
        Replan();
        Fill();
    });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ausführungsdatum"), this));
    top->addWidget(m_date);
    top->addWidget(m_dateReason, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_state);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(980, 640);
    Load();
    Replan();
    Fill();
}

void SepaTransferDialog::Read() {
    platform::dao::Database& db = m_setup.records->db.GetDatabase();
    m_version = -1;  // until the whole read is done
    const platform::ui::HeldMessages held;  // a box of the read waits for its end
    platform::dao::ReadScope read(db);
    const std::int64_t version = DataVersion(db);
    m_month = LoadPaymentMonth(*m_setup.records, *m_setup.calc, m_setup.year, m_setup.month, m_setup.userFlags);
    m_accounts = ReadClientAccounts(db);
    m_employeeAccounts = ReadEmployeeAccounts(db);
    m_files = ReadTransferFiles(db, m_setup.year, m_setup.month);
    m_fileCount = CountTransferFiles(db);
    read.commit();
    m_version = version;
}

void SepaTransferDialog::Load() {
    try {
        Read();
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}

bool SepaTransferDialog::StillAsShown() {
    platform::dao::Database& db = m_setup.records->db.GetDatabase();
    if (m_version >= 0 && DataVersion(db) == m_version &&
        CountTransferFiles(db, m_setup.year, m_setup.month) == static_cast<std::int64_t>(m_files.size())) {
        return true;
    }
    const auto shown = std::pair(Lines(), m_files.size());
    Read();
    Replan();
    return std::pair(Lines(), m_files.size()) == shown;
}

void SepaTransferDialog::Replan() {
    m_plan = PlanTransfers(m_month, m_setup.client, m_accounts, m_employeeAccounts, m_date->date(),
                           QDateTime(platform::ui::today(), QTime::currentTime()), m_fileCount, PaidByFiles(m_files));
    Mark();
}

void SepaTransferDialog::Mark() {
    m_changed.clear();
    const PaidByFiles paid(m_files);
    for (const TransferLine& line : m_plan.lines) {
        if (paid.Changed(line.adrId, line.cents)) m_changed.insert(line.adrId);
    }
    if (m_files.empty()) {
        m_state->setText(QStringLiteral("Für diesen Monat wurde noch keine Überweisungsdatei erstellt."));
    } else {
        const TransferFileRecord& last = m_files.back();
        m_state->setText(Q("Die Überweisungsdatei dieses Monats wurde am " + last.made + " von " + last.user +
                           " erstellt." +
                           (m_changed.empty() ? std::string() : std::string(" Seither geänderte Beträge sind vermerkt."))));
    }
}

std::vector<std::vector<std::string>> SepaTransferDialog::Lines() const {
    std::vector<std::vector<std::string>> lines;
    // A line a later recalculation changed shows what the month billed: its difference is paid in
    // the month that bills it.
    const auto mark = [this](std::int32_t id) {
        std::string text = m_changed.count(id) ? std::string(kChangedAfterTransfer) : std::string();
        if (const auto later = m_month.recalculatedLater.find(id); later != m_month.recalculatedLater.end()) {
            text += (text.empty() ? "" : "; ") + RecalculatedLaterNote(later->second);
        }
        return text;
    };
    const TransferFile& f = m_plan.file;
    const char* const titles[] = {"Nettobezüge", "Abgaben"};
    for (std::size_t b = 0; b < f.blocks.size(); ++b) {
        lines.push_back({titles[b < 2 ? b : 1], "", "", "", ""});
        const std::vector<Transfer>& transfers = f.blocks[b].transfers;
        for (std::size_t i = 0; i < transfers.size(); ++i) {
            const Transfer& t = transfers[i];
            const std::int32_t id = b < m_plan.payees.size() && i < m_plan.payees[b].size() ? m_plan.payees[b][i] : 0;
            std::string reference = t.creditorReference.empty() ? t.remittance : "Zahlungsreferenz " + t.creditorReference;
            lines.push_back({t.creditor.name, IbanInGroups(t.creditor.iban), CentsGerman(t.cents), reference, mark(id)});
        }
        lines.push_back({std::string("Summe ") + titles[b < 2 ? b : 1], "", CentsGerman(f.blocks[b].ControlSum()), "", ""});
    }
    lines.push_back({"Gesamt", "", CentsGerman(f.ControlSum()), "", ""});
    // What the month's files paid those this list transfers nothing to: a paid month's list, opened
    // again, still shows whom it paid and how much.
    const PaidByFiles paid(m_files);
    std::set<std::int32_t> transferred;
    for (const std::vector<std::int32_t>& block : m_plan.payees) transferred.insert(block.begin(), block.end());
    std::vector<std::vector<std::string>> paidLines;
    std::int64_t paidSum = 0;
    for (const TransferLine& line : m_plan.lines) {
        const std::int64_t cents = paid.Of(line.adrId);
        if (cents <= 0 || transferred.contains(line.adrId)) continue;
        paidLines.push_back({PayeeName(line.adrId), "", CentsGerman(cents), "bereits überwiesen", mark(line.adrId)});
        paidSum += cents;
    }
    if (!paidLines.empty()) {
        lines.push_back({"Bereits überwiesen", "", "", "", ""});
        lines.insert(lines.end(), paidLines.begin(), paidLines.end());
        lines.push_back({"Summe bereits überwiesen", "", CentsGerman(paidSum), "", ""});
    }
    for (const Unpayable& u : m_plan.unpayable) lines.push_back({u.owner, "", "", "", "nicht überwiesen: " + u.reason});
    return lines;
}

std::string SepaTransferDialog::PayeeName(std::int32_t lineId) const {
    if (lineId < 0) {
        const auto role = static_cast<AccountRole>(-1 - lineId);
        const std::string& name = Of(m_accounts, role).name;
        return name.empty() ? AuthorityDefaultName(role) : name;
    }
    for (const EmployeePay& e : m_month.employees) {
        if (e.adrId == lineId && !e.name.empty()) return e.name;
    }
    return "Dienstnehmer " + std::to_string(lineId);
}

void SepaTransferDialog::Fill() {
    const std::vector<std::vector<std::string>> lines = Lines();
    m_list->setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(Q(lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
    }
}

bool SepaTransferDialog::WriteFile() {
    const std::string refusal = ExecutionDateRefusal(m_date->date(), platform::ui::today());
    if (!refusal.empty()) {
        showMessage(refusal, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    Replan();
    Fill();
    try {
        if (!StillAsShown()) {
            Fill();
            showMessage(kChangedMeanwhile, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            return false;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    if (!m_plan.Payable()) {
        std::string text = "Für " + MonthText(m_setup.year, m_setup.month) + " kann nichts überwiesen werden.";
        for (const Unpayable& u : m_plan.unpayable) text += "\n- " + u.owner + ": " + u.reason;
        showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_files.empty()) {
        // Only an explicit Ja pays the month once more: Nein is the default button.
        const TransferFileRecord& last = m_files.back();
        const int transfers = m_plan.file.Transactions();
        const std::string question = "Die Überweisungsdatei für " + MonthText(m_setup.year, m_setup.month) +
                                     " wurde bereits am " + last.made + " von " + last.user +
                                     " erstellt.\nSoll trotzdem eine weitere Datei mit " + std::to_string(transfers) +
                                     (transfers == 1 ? " Überweisung" : " Überweisungen") + " über " +
                                     CentsGerman(m_plan.file.ControlSum()) + " EUR erstellt werden?";
        if (showMessage(question, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2) !=
            platform::ui::IDYES) {
            return false;
        }
    }
    if (!m_plan.unpayable.empty()) {
        std::string text = "Folgendes kann nicht überwiesen werden:";
        for (const Unpayable& u : m_plan.unpayable) text += "\n- " + u.owner + ": " + u.reason;
        text += "\n\nSoll die Datei ohne diese Überweisungen geschrieben werden?";
        if (showMessage(text, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES) {
            return false;
        }
    }
    char suggested[64];
    std::snprintf(suggested, sizeof suggested, "Ueberweisungen-%04d-%02d.xml", m_setup.year, m_setup.month);
    const std::filesystem::path file = m_setup.chooseFile ? m_setup.chooseFile(suggested) : std::filesystem::path();
    if (file.empty()) return false;

    // Checked, written and recorded under the file's write lock, which keeps every other user from
    // writing the month's file, an account or the month meanwhile; a record that fails takes the
    // file back to what it was, so that no file stays on disk that the client file does not
    // record. The clerk is told after the lock is let go.
    enum class Outcome { Written, ChangedMeanwhile, Failed, Refused, NotWritten, NotRecorded };
    Outcome outcome = Outcome::Failed;
    std::optional<platform::dao::DatabaseError> failure;
    std::string writeError;
    std::string schemaError;
    std::optional<std::string> previous;  // the file of that name before, if there was one
    TransferFileRecord record;
    platform::dao::Database& db = m_setup.records->db.GetDatabase();
    try {
        const platform::ui::HeldMessages held;  // a box of the write waits for its end
        platform::dao::Transaction transaction(db);
        if (!StillAsShown()) {
            outcome = Outcome::ChangedMeanwhile;
        } else {
            const QByteArray bytes = WritePain001(m_plan.file);
            record.year = m_setup.year;
            record.month = m_setup.month;
            record.made = m_plan.file.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
            record.user = m_setup.client.user;
            record.messageId = m_plan.file.messageId;
            record.executionDate = m_plan.file.execution.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            record.netCents = m_plan.file.blocks.empty() ? 0 : m_plan.file.blocks[0].ControlSum();
            record.authorityCents = m_plan.file.ControlSum() - record.netCents;
            record.hash = FileHash(bytes);
            record.lines = m_plan.paid;
            schemaError = SchemaRefusal(bytes, m_setup.schema);
            std::error_code absent;
            if (schemaError.empty() && std::filesystem::is_regular_file(file, absent)) {
                std::ifstream in(file, std::ios::binary);
                previous.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            if (!schemaError.empty()) {
                // A file the bank would refuse is never written.
                outcome = Outcome::Refused;
            } else if (!platform::ui::replaceFileContents(
                    file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &writeError)) {
                outcome = Outcome::NotWritten;
            } else {
                try {
                    record.id = AddTransferFile(db, record);
                    transaction.commit();
                    outcome = Outcome::Written;
                } catch (const platform::dao::DatabaseError& error) {
                    failure = error;
                    outcome = Outcome::NotRecorded;
                }
            }
        }
    } catch (const platform::dao::DatabaseError& error) {
        failure = error;
        outcome = Outcome::Failed;
    }
    switch (outcome) {
    case Outcome::Written:
        break;
    case Outcome::ChangedMeanwhile:
        Fill();
        showMessage(kChangedMeanwhile, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    case Outcome::Failed:
        ShowDaoError(*failure);
        return false;
    case Outcome::Refused:
        showMessage("Die Überweisungsdatei " + file.string() +
                        " wurde nicht geschrieben: sie entspricht nicht dem Schema der Bank (pain.001.001.09), die Bank "
                        "würde sie ablehnen.\n" + schemaError,
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    case Outcome::NotWritten:
        showMessage("Die Datei " + file.string() + " konnte nicht geschrieben werden: " + writeError +
                        "\nEine frühere Datei dieses Namens bleibt unverändert.",
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    case Outcome::NotRecorded: {
        // A file the client file does not record would pay the month without anybody knowing.
        std::error_code removeError;
        const bool undone = previous ? platform::ui::replaceFileContents(file, *previous)
                                     : std::filesystem::remove(file, removeError);
        std::string text = "Die Überweisungsdatei konnte nicht in der Mandantendatenbank vermerkt werden: " +
                           failure->description() + "\n";
        if (!undone) {
            text += "Bitte löschen Sie die Datei " + file.string() + " und übergeben Sie sie nicht der Bank.";
        } else if (previous) {
            text += "Die Datei " + file.string() + " ist unverändert.";
        } else {
            text += "Die Datei " + file.string() + " wurde wieder gelöscht.";
        }
        showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    }
    // What the dialog holds is brought up to date without reading the month again: the list stays
    // the file just written, for printing.
    m_files.push_back(std::move(record));
    ++m_fileCount;
    Mark();
    Fill();
    std::string done = "Die Überweisungsdatei " + file.string() + " wurde geschrieben.";
    if (!m_plan.transliterated.empty()) {
        done += "\n\nFür den Zahlungsverkehr wurden Namen oder Texte in den SEPA-Zeichensatz umgeschrieben bei:";
        for (const std::string& owner : m_plan.transliterated) done += "\n- " + owner;
    }
    showMessage(done, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    // The month is paid: the clerk may close it now.
    month_closing::OfferClosing(db, m_setup.client.user, m_setup.year, m_setup.month);
    return true;
}

namespace {

// The printed transfer list's columns: name, IBAN, amount, reference, note. IBAN and amount are as
// wide as their widest text, so that no IBAN (up to 34 characters) and no amount is cut; a clear
// gap parts each column from the next, the amount from the reference above all.
struct ListColumns {
    int left[5] = {};
    int right[5] = {};  // where a column's text ends; the gap to the next column lies beyond
};

const char* const kListHeads[] = {"Empfänger", "IBAN", "Betrag", "Verwendungszweck / Referenz", "Vermerk"};

// The width `text` takes on one line, as the painter lays it out.
int TextWidth(QPainter& painter, const QString& text) {
    QTextOption oneLine;
    oneLine.setWrapMode(QTextOption::NoWrap);
    return static_cast<int>(std::ceil(painter.boundingRect(QRectF(0, 0, 1e6, 1e6), text, oneLine).width()));
}

ListColumns TransferListColumns(QPainter& painter, const std::vector<std::vector<std::string>>& lines, int width) {
    const int gap = TextWidth(painter, QStringLiteral("MM"));
    int widest[5];
    for (int c = 0; c < 5; ++c) widest[c] = TextWidth(painter, QString::fromUtf8(kListHeads[c]));
    for (const auto& line : lines) {
        for (int c = 0; c < 5; ++c) {
            // A note on a line without a reference takes the empty columns before it.
            if (c == 4 && line[3].empty()) continue;
            widest[c] = std::max(widest[c], TextWidth(painter, Q(line[static_cast<std::size_t>(c)])));
        }
    }
    ListColumns columns;
    const int rest = std::max(0, width - widest[1] - widest[2] - 4 * gap);
    const int name = std::min(widest[0], rest / 2);
    const int free = std::max(0, rest - name);
    const int note = std::min(widest[4], free * 2 / 5);
    const int widths[] = {name, widest[1], widest[2], free - note, note};
    int x = 0;
    for (int c = 0; c < 5; ++c) {
        columns.left[c] = x;
        columns.right[c] = c == 4 ? width : x + widths[c];
        x += widths[c] + gap;
    }
    return columns;
}

// One line of the list as printed: its texts, each whole, and the height it takes. The name wraps
// within its column; a reference or note wider than its room (its column and the empty columns
// beside it) goes on a line of its own beneath, from the IBAN column to the page's edge, wrapped
// only where even that is too narrow.
struct PrintedLine {
    struct Text {
        QRectF rect;
        QString text;
        Qt::Alignment alignment;
        bool wraps = false;  // else one line, which fits its room
    };
    std::vector<Text> texts;
    qreal height = 0;
};

PrintedLine LayOutListLine(QPainter& painter, const ListColumns& columns, const std::vector<std::string>& line,
                           qreal lineHeight) {
    QTextOption wrapped(Qt::AlignLeft | Qt::AlignTop);
    wrapped.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto textHeight = [&](const QString& text, qreal left, qreal right) {
        return std::max(lineHeight, painter.boundingRect(QRectF(left, 0, right - left, 1e6), text, wrapped).height());
    };
    const auto cell = [&line](int c) { return Q(line[static_cast<std::size_t>(c)]); };
    PrintedLine printed;
    std::vector<QString> beneath;
    qreal first = lineHeight;
    if (!cell(0).isEmpty()) {
        first = textHeight(cell(0), columns.left[0], columns.right[0]);
        printed.texts.push_back({QRectF(columns.left[0], 0, columns.right[0] - columns.left[0], first), cell(0),
                                 Qt::AlignLeft | Qt::AlignTop, true});
    }
    for (int c : {1, 2}) {
        if (cell(c).isEmpty()) continue;
        printed.texts.push_back({QRectF(columns.left[c], 0, columns.right[c] - columns.left[c], lineHeight), cell(c),
                                 (c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop});
    }
    const int page = columns.right[4];
    // The room of the reference and the note: their own columns, and the empty ones beside.
    const int referenceRight = cell(4).isEmpty() ? page : columns.right[3];
    const int noteLeft = !cell(3).isEmpty()                          ? columns.left[4]
                         : cell(1).isEmpty() && cell(2).isEmpty() ? columns.left[1]
                                                                   : columns.left[3];
    const std::pair<QString, std::pair<int, int>> free[] = {{cell(3), {columns.left[3], referenceRight}},
                                                            {cell(4), {noteLeft, page}}};
    for (const auto& [text, room] : free) {
        if (text.isEmpty()) continue;
        if (TextWidth(painter, text) <= room.second - room.first) {
            printed.texts.push_back(
                {QRectF(room.first, 0, room.second - room.first, lineHeight), text, Qt::AlignLeft | Qt::AlignTop});
        } else {
            beneath.push_back(text);
        }
    }
    printed.height = first;
    for (const QString& text : beneath) {
        const qreal height = textHeight(text, columns.left[1], page);
        printed.texts.push_back({QRectF(columns.left[1], printed.height, page - columns.left[1], height), text,
                                 Qt::AlignLeft | Qt::AlignTop, true});
        printed.height += height;
    }
    return printed;
}

}  // namespace

bool SepaTransferDialog::Print() {
    const std::vector<std::vector<std::string>> lines = Lines();
    const std::string title = "Überweisungsliste " + MonthText(m_setup.year, m_setup.month);
    const std::string head = m_setup.client.name + "    Ausführung " + m_date->date().toString("dd.MM.yyyy").toStdString();
    platform::ui::PrintJob job;
    job.name = title;
    job.parent = this;
    job.paint = [lines, title, head](QPainter& painter, QPagedPaintDevice& device) {
        const QRect page = painter.viewport();
        QFont font(QStringLiteral("Liberation Sans"), 8);
        painter.setFont(font);
        const int lineHeight = painter.fontMetrics().height() + 2;
        const int width = page.width();
        const ListColumns columns = TransferListColumns(painter, lines, width);
        QTextOption option;
        qreal y = 0;
        const auto header = [&] {
            QFont bold = font;
            bold.setBold(true);
            bold.setPointSize(12);
            painter.setFont(bold);
            painter.drawText(QRectF(0, y, width, lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
            y += lineHeight * 2;
            painter.setFont(font);
            painter.drawText(QRectF(0, y, width, lineHeight), Qt::AlignLeft, QString::fromStdString(head));
            y += lineHeight * 2;
            for (int c = 0; c < 5; ++c) {
                // A heading wider than its column runs on into the gap and the column beside.
                const int right = c < 4 ? columns.left[c + 1] : width;
                painter.drawText(QRectF(columns.left[c], y, (c == 2 ? columns.right[c] : right) - columns.left[c], lineHeight),
                                 (c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextDontClip,
                                 QString::fromUtf8(kListHeads[c]));
            }
            y += lineHeight;
            painter.drawLine(QPointF(0, y), QPointF(width, y));
            y += 2;
        };
        header();
        const qreal top = y;
        for (const auto& line : lines) {
            const PrintedLine printed = LayOutListLine(painter, columns, line, lineHeight);
            if (y + printed.height > page.height() && y > top) {
                if (!device.newPage()) return false;
                y = 0;
                header();
            }
            for (const PrintedLine::Text& t : printed.texts) {
                option.setAlignment(t.alignment);
                option.setWrapMode(t.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
                painter.drawText(t.rect.translated(0, y), t.text, option);
            }
            y += printed.height;
        }
        return true;
    };
    if (!platform::ui::runPrintJob(job)) {
        showMessage("Die Überweisungsliste konnte nicht gedruckt werden.", platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    return true;
}

}  // namespace payments

#include <QFileDialog>
#include <cstring>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "platform/text/CodePage.h"

namespace payments {

namespace {

template <std::size_t N>
std::string RecordText(const char (&slot)[N]) {
    return platform::toUtf8(std::string_view(slot, strnlen(slot, N)), platform::CodePage::Windows1252);
}

sv_statement::UserSymbolFlags ProgramUserFlags(int code) {
    sv_statement::UserSymbolFlags flags;
    if (code <= sv_statement::kUserSymbolBase || !g_SVSymboleRs.FindById(code - sv_statement::kUserSymbolBase, false)) {
        return flags;
    }
    const CSVSymboleRs& s = g_SVSymboleRs;
    flags = {true, s.IE, s.KU, s.WF, s.LKU, s.NB, s.SW, s.UV};
    return flags;
}

}  // namespace

ClientData CurrentClientData() {
    const MandantRecord& m = g_CurrentMandant;
    ClientData c;
    c.number = g_nCurrentMandant;
    c.name = RecordText(m.Name1);
    c.street = RecordText(m.Strasse);
    c.postcode = RecordText(m.Plz);
    c.town = RecordText(m.Ort);
    c.finanzamtnummer = m.Finanzamtnummer;
    c.steuernummer = m.Steuernummer;
    c.contributionAccount = RecordText(m.Name3);
    c.user = RecordText(m.User);
    return c;
}

std::filesystem::path ProgramSepaSchema() { return std::filesystem::path(g_strSepaDir) / kSepaSchemaName; }

void OpenSepaTransfers(QWidget* parent) {
    CTarvCalc calc(g_Calc);
    CalculationRecords records = ProgramCalculationRecords();
    SepaTransferDialog::Setup setup;
    setup.calc = &calc;
    setup.records = &records;
    setup.client = CurrentClientData();
    setup.year = g_Calc.Jahr;
    setup.month = g_Calc.Monat;
    setup.userFlags = ProgramUserFlags;
    setup.chooseFile = [parent](const std::string& suggested) {
        const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("SEPA-Überweisungsdatei"),
                                                          QString::fromStdString(suggested),
                                                          QStringLiteral("SEPA-Datei (*.xml)"));
        return std::filesystem::path(file.toStdString());
    };
    SepaTransferDialog dialog(std::move(setup), parent);
    dialog.exec();
}

void OpenClientAccounts(QWidget* parent) {
    ClientAccountsDialog dialog(g_Db.GetDatabase(), parent);
    dialog.exec();
}

}  // namespace payments
