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
#include <QVBoxLayout>

#include "payroll_app/core/ui/MonthClosing.h"
#include "payroll_app/payments/SepaSchema.h"
#include "payroll_app/payments/TargetCalendar.h"
#include "platform/dao/DatabaseError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FileReplace.h"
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

// Whether the file is valid against the EPC's schema, which the bank checks it against; when it is
// not, the clerk is told the first error and nothing is written.
bool BankTakes(const QByteArray& bytes, const std::filesystem::path& file, const std::filesystem::path& schema) {
    const std::string error = FirstSchemaError(bytes, schema.empty() ? ProgramSepaSchema() : schema);
    if (error.empty()) return true;
    showMessage("Die Überweisungsdatei " + file.string() +
                    " wurde nicht geschrieben: sie entspricht nicht dem Schema der Bank (pain.001.001.09), die Bank "
                    "würde sie ablehnen.\n" + error,
                platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    return false;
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

void SepaTransferDialog::Load() {
    try {
        platform::dao::Database& db = m_setup.records->db.GetDatabase();
        m_month = LoadPaymentMonth(*m_setup.records, *m_setup.calc, m_setup.year, m_setup.month, m_setup.userFlags);
        m_accounts = ReadClientAccounts(db);
        m_employeeAccounts = ReadEmployeeAccounts(db);
        m_files = ReadTransferFiles(db, m_setup.year, m_setup.month);
        m_fileCount = CountTransferFiles(db);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
    }
}

void SepaTransferDialog::Replan() {
    m_plan = PlanTransfers(m_month, m_setup.client, m_accounts, m_employeeAccounts, m_date->date(),
                           QDateTime(platform::ui::today(), QTime::currentTime()), m_fileCount);
    m_changed.clear();
    const LastTransferFile lastFile(m_files);
    for (const TransferLine& line : m_plan.lines) {
        if (lastFile.Changed(line.adrId, line.cents)) m_changed.insert(line.adrId);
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
    const auto mark = [this](std::int32_t id) { return m_changed.count(id) ? std::string(kChangedAfterTransfer) : std::string(); };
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
    for (const Unpayable& u : m_plan.unpayable) lines.push_back({u.owner, "", "", "", "nicht überwiesen: " + u.reason});
    return lines;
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
    if (!m_files.empty()) {
        const TransferFileRecord& last = m_files.back();
        const std::string question = "Die Überweisungsdatei für " + MonthText(m_setup.year, m_setup.month) +
                                     " wurde bereits am " + last.made + " von " + last.user +
                                     " erstellt.\nSoll trotzdem eine weitere Datei erstellt werden?";
        if (showMessage(question, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES) {
            return false;
        }
    }
    if (!m_plan.Payable()) {
        std::string text = "Für " + MonthText(m_setup.year, m_setup.month) + " kann nichts überwiesen werden.";
        for (const Unpayable& u : m_plan.unpayable) text += "\n- " + u.owner + ": " + u.reason;
        showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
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
    const QByteArray bytes = WritePain001(m_plan.file);
    if (!BankTakes(bytes, file, m_setup.schema)) return false;
    std::string error;
    if (!platform::ui::replaceFileContents(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           &error)) {
        showMessage("Die Datei " + file.string() + " konnte nicht geschrieben werden: " + error +
                        "\nEine frühere Datei dieses Namens bleibt unverändert.",
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    TransferFileRecord record;
    record.year = m_setup.year;
    record.month = m_setup.month;
    record.made = m_plan.file.created.toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
    record.user = m_setup.client.user;
    record.messageId = m_plan.file.messageId;
    record.executionDate = m_plan.file.execution.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    record.netCents = m_plan.file.blocks.empty() ? 0 : m_plan.file.blocks[0].ControlSum();
    record.authorityCents = m_plan.file.ControlSum() - record.netCents;
    record.hash = FileHash(bytes);
    record.lines = m_plan.lines;
    try {
        AddTransferFile(m_setup.records->db.GetDatabase(), record);
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        showMessage("Die Datei " + file.string() +
                        " wurde geschrieben, aber nicht in der Mandantendatenbank vermerkt. Bitte erstellen Sie sie "
                        "erneut, bevor Sie sie der Bank übergeben.",
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    std::string done = "Die Überweisungsdatei " + file.string() + " wurde geschrieben.";
    if (!m_plan.transliterated.empty()) {
        done += "\n\nFür den Zahlungsverkehr wurden Namen oder Texte in den SEPA-Zeichensatz umgeschrieben bei:";
        for (const std::string& owner : m_plan.transliterated) done += "\n- " + owner;
    }
    showMessage(done, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    Load();
    Replan();
    Fill();
    // The month is paid: the clerk may close it now.
    month_closing::OfferClosing(m_setup.records->db.GetDatabase(), m_setup.client.user, m_setup.year, m_setup.month);
    return true;
}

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
        // Name, IBAN, amount, reference, note.
        const int columns[] = {0, width * 26 / 100, width * 50 / 100, width * 63 / 100, width * 86 / 100, width};
        int y = 0;
        const auto header = [&] {
            QFont bold = font;
            bold.setBold(true);
            bold.setPointSize(12);
            painter.setFont(bold);
            painter.drawText(QRect(0, y, width, lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
            y += lineHeight * 2;
            painter.setFont(font);
            painter.drawText(QRect(0, y, width, lineHeight), Qt::AlignLeft, QString::fromStdString(head));
            y += lineHeight * 2;
            const char* const heads[] = {"Empfänger", "IBAN", "Betrag", "Verwendungszweck / Referenz", "Vermerk"};
            for (int c = 0; c < 5; ++c) {
                painter.drawText(QRect(columns[c], y, columns[c + 1] - columns[c] - 4, lineHeight),
                                 (c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QString::fromUtf8(heads[c]));
            }
            y += lineHeight;
            painter.drawLine(0, y, width, y);
            y += 2;
        };
        header();
        for (const auto& line : lines) {
            if (y + lineHeight > page.height()) {
                if (!device.newPage()) return false;
                y = 0;
                header();
            }
            for (int c = 0; c < 5; ++c) {
                const QRect cell(columns[c], y, columns[c + 1] - columns[c] - 4, lineHeight);
                const QString text = painter.fontMetrics().elidedText(QString::fromStdString(line[static_cast<std::size_t>(c)]),
                                                                      Qt::ElideRight, cell.width());
                painter.drawText(cell, (c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            }
            y += lineHeight;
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
