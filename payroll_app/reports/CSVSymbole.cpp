#include "payroll_app/reports/CSVSymbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/ui/SVSymboleCombos.h"
#include "payroll_app/reports/ReportHost.h"
#include "shared/ui/CDateEdit.h"
#include "shared/ui/CNumEdit.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "shared/db/ShowDaoError.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/text/Transliteration.h"

namespace {

// A contribution rate in percent: three digits are more than any rate needs.
CNumEdit* PercentField(QWidget* parent, const char* name) {
    auto* field = new CNumEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->Setup(0.0, 3, 2, 0);
    return field;
}

// The frame of one side's two percentages.
QGroupBox* ShareFrame(QWidget* parent, const char* title, CNumEdit* current, CNumEdit* special) {
    auto* frame = new QGroupBox(QString::fromUtf8(title), parent);
    auto* form = new QGridLayout(frame);
    form->addWidget(new QLabel(QStringLiteral("SV laufend in %"), frame), 0, 0);
    form->addWidget(current, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("SV Sonderzahlung  in %"), frame), 1, 0);
    form->addWidget(special, 1, 1);
    return frame;
}

}  // namespace

CSVSymbole::CSVSymbole(CSVSymboleRs& symbols, const CTarvCalc& calc, QWidget* parent)
    : HelpKeyDialog(kHelpTopic, parent),
      m_rs(symbols),
      m_calc(calc),
      m_pSymbolBox(new QComboBox(this)),
      m_pValidFrom(new CDateEdit(this)),
      m_pDNSV(PercentField(this, "dnsvEdit")),
      m_pDNSVSZ(PercentField(this, "dnsvszEdit")),
      m_pDGSV(PercentField(this, "dgsvEdit")),
      m_pDGSVSZ(PercentField(this, "dgsvszEdit")),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pDelete(new QPushButton(QStringLiteral("Löschen"), this)) {
    setObjectName(QStringLiteral("CSVSymbole"));
    setWindowTitle(QStringLiteral("Tarvenza - SV Symbole"));
    m_pSymbolBox->setObjectName(QStringLiteral("symbolBox"));
    m_pSymbolBox->setEditable(true);
    m_pSymbolBox->setInsertPolicy(QComboBox::NoInsert);
    m_pSymbolBox->lineEdit()->setMaxLength(30);
    m_pValidFrom->setObjectName(QStringLiteral("validFromEdit"));
    m_pValidFrom->Setup(0);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pDelete->setObjectName(QStringLiteral("deleteButton"));

    static const char* const kFlagTexts[kFlagCount] = {"IE pflichtig", "KU pflichtig", "WF pflichtig", "LKU pflichtig",
                                                       "SW pflichtig", "NB pflichtig", "AV pflichtig", "UV pflichtig",
                                                       "PV pflichtig", "KV pflichtig"};
    static const char* const kFlagNames[kFlagCount] = {"ieCheck", "kuCheck", "wfCheck", "lkuCheck", "swCheck",
                                                       "nbCheck", "avCheck", "uvCheck", "pvCheck", "kvCheck"};
    auto* flags = new QGridLayout;
    for (int f = 0; f < kFlagCount; ++f) {
        m_pFlags[f] = new QCheckBox(QString::fromUtf8(kFlagTexts[f]), this);
        m_pFlags[f]->setObjectName(QString::fromLatin1(kFlagNames[f]));
        if (f < PV) flags->addWidget(m_pFlags[f], f / 2, f % 2);
    }
    // PV and KV are kept in the table but not offered.
    m_pFlags[PV]->hide();
    m_pFlags[KV]->hide();

    auto* head = new QGridLayout;
    head->addWidget(m_pSymbolBox, 0, 0, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Gültig ab"), this), 1, 0);
    head->addWidget(m_pValidFrom, 1, 1);
    auto* shares = new QHBoxLayout;
    shares->addWidget(ShareFrame(this, "Dienstnehmeranteil", m_pDNSV, m_pDNSVSZ));
    shares->addWidget(ShareFrame(this, "Dienstgeberanteil", m_pDGSV, m_pDGSVSZ));

    auto* neu = new QPushButton(QStringLiteral("Neu"), this);
    neu->setObjectName(QStringLiteral("neuButton"));
    auto* beenden = new QPushButton(QStringLiteral("Beenden"), this);
    beenden->setObjectName(QStringLiteral("cancelButton"));
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(neu);
    buttons->addWidget(m_pDelete);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(beenden);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(shares);
    layout->addLayout(flags);
    layout->addLayout(buttons);

    connect(neu, &QPushButton::clicked, this, &CSVSymbole::OnNeu);
    connect(m_pOk, &QPushButton::clicked, this, &CSVSymbole::Save);
    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pDelete, &QPushButton::clicked, this, &CSVSymbole::OnDelete);
    connect(m_pSymbolBox, &QComboBox::editTextChanged, this, &CSVSymbole::OnNameEdited);
    connect(m_pSymbolBox, &QComboBox::activated, this, &CSVSymbole::OnSelect);
    // KU and LKU exclude each other.
    connect(m_pFlags[LKU], &QCheckBox::clicked, this, [this](bool on) {
        if (on) m_pFlags[KU]->setChecked(false);
    });
    connect(m_pFlags[KU], &QCheckBox::clicked, this, [this](bool on) {
        if (on) m_pFlags[LKU]->setChecked(false);
    });
    OnNeu();
}

void CSVSymbole::SetFirstOfPeriod() { m_pValidFrom->SetDate(platform::DateTime(m_calc.Jahr, m_calc.Monat, 1), false); }

void CSVSymbole::OnNeu() {
    {
        const QSignalBlocker blocker(m_pSymbolBox);
        m_pSymbolBox->clear();
        FillCombo(m_rs, *m_pSymbolBox, 0, true);
        m_pSymbolBox->setCurrentIndex(-1);
        m_pSymbolBox->setEditText(QString());
    }
    m_bNew = true;
    for (QCheckBox* box : m_pFlags) box->setChecked(false);
    for (CNumEdit* field : {m_pDNSV, m_pDNSVSZ, m_pDGSV, m_pDGSVSZ}) field->setValue(0);
    SetFirstOfPeriod();
    m_pOk->setEnabled(false);
    m_pDelete->setEnabled(false);
    m_pSymbolBox->setFocus();
}

void CSVSymbole::OnNameEdited() { m_pOk->setEnabled(!platform::showsNothing(m_pSymbolBox->currentText().toStdString())); }

void CSVSymbole::OnSelect() {
    const int index = m_pSymbolBox->currentIndex();
    const long id = index < 0 ? -1 : m_pSymbolBox->itemData(index).toLongLong();
    if (id < 0) return;
    if (!m_rs.FindById(id, false)) {
        // Another user deleted it since the list was filled.
        if (m_rs.IsOpen() && !SymbolOnFile(id)) {
            platform::ui::showMessage(DeletedMeanwhileText(SymbolName(m_pSymbolBox->itemText(index).toStdString())),
                                      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            m_rs.DoRequery(false);  // the list without it
            OnNeu();
        }
        return;
    }
    ShowSymbol(id);
}

bool CSVSymbole::SymbolOnFile(long id) {
    try {
        return m_rs.HasRowWithId(id);
    } catch (const platform::dao::DatabaseError&) {
        return true;  // not known to be gone
    }
}

std::string CSVSymbole::SymbolName(const std::string& text) { return "Das SV-Symbol „" + text + "“"; }

void CSVSymbole::ShowSymbol(long id) {
    m_bNew = false;
    m_nSelectedId = id;
    m_loaded.Take(m_rs);
    m_strLoadedName = m_rs.Text;
    {
        const QSignalBlocker blocker(m_pSymbolBox);
        m_pSymbolBox->setEditText(QString::fromStdString(m_rs.Text));
    }
    m_pValidFrom->SetDate(platform::DateTime(m_rs.Jahr, m_rs.Monat, 1), false);
    m_pDNSV->setValue(m_rs.DNSV);
    m_pDNSVSZ->setValue(m_rs.DNSVSZ);
    m_pDGSV->setValue(m_rs.DGSV);
    m_pDGSVSZ->setValue(m_rs.DGSVSZ);
    const std::int32_t values[kFlagCount] = {m_rs.IE, m_rs.KU, m_rs.WF, m_rs.LKU, m_rs.SW,
                                            m_rs.NB, m_rs.AV, m_rs.UV, m_rs.PV, m_rs.KV};
    for (int f = 0; f < kFlagCount; ++f) m_pFlags[f]->setChecked(values[f] != 0);
    m_pOk->setEnabled(true);
    m_pDelete->setEnabled(true);
}

void CSVSymbole::FormToBuffer() {
    const platform::DateTime from = m_pValidFrom->GetDate();
    m_rs.Jahr = static_cast<std::int16_t>(from.isValid() ? from.year() : m_calc.Jahr);
    m_rs.Monat = static_cast<std::int16_t>(from.isValid() ? from.month() : m_calc.Monat);
    m_rs.Text = m_pSymbolBox->currentText().toStdString();
    m_rs.DNSV = m_pDNSV->value();
    m_rs.DNSVSZ = m_pDNSVSZ->value();
    m_rs.DGSV = m_pDGSV->value();
    m_rs.DGSVSZ = m_pDGSVSZ->value();
    m_rs.DNZurechnung = m_rs.DNNebenabgaben = m_rs.DGZurechnung = m_rs.DGNebenabgaben = 0;
    std::int32_t* flags[kFlagCount] = {&m_rs.IE, &m_rs.KU, &m_rs.WF, &m_rs.LKU, &m_rs.SW,
                                      &m_rs.NB, &m_rs.AV, &m_rs.UV, &m_rs.PV, &m_rs.KV};
    for (int f = 0; f < kFlagCount; ++f) *flags[f] = m_pFlags[f]->isChecked() ? 1 : 0;
}

// What another user did to the symbol decides what the form shows afterwards.
bool CSVSymbole::AfterWrite(RowWritten written) {
    switch (written) {
    case RowWritten::Written: OnNeu(); return true;
    case RowWritten::Reload:
        // His values, in place of the form's.
        if (m_rs.FindById(m_nSelectedId, true)) ShowSymbol(m_nSelectedId);
        return false;
    case RowWritten::Gone:
        m_rs.DoRequery(false);
        OnNeu();
        return false;
    case RowWritten::Failed: break;
    }
    return false;
}

record_log::Subject CSVSymbole::LogSubject() { return {record_log::kSvSymbol, 0, "", 0, 0, "Text"}; }

bool CSVSymbole::Save() {
    // Enter reaches here even while OK is disabled for want of a name.
    if (platform::showsNothing(m_pSymbolBox->currentText().toStdString())) return false;
    if (m_bNew) {
        // The new row and its log rows go together or not at all.
        try {
            const platform::ui::HeldMessages held;  // a box of the write waits for its end
            platform::dao::Transaction transaction(m_rs.database());
            FormToBuffer();
            if (!m_rs.AddRecord(true)) return false;
            const std::int64_t id = m_rs.database().lastInsertId();
            record_log::Log(m_rs.database(), LogSubject(), std::nullopt,
                            record_log::ReadRow(m_rs.database(), CSVSymboleRs::kTableName, id));
            transaction.commit();
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            m_rs.DoRequery(false);  // a row added before the failure went with the rollback
            return false;
        }
        OnNeu();
        return true;
    }
    // The row to update is the one selected, as the file holds it when nobody changed it since.
    const long id = m_nSelectedId;
    return AfterWrite(WriteLoadedRow(m_rs, m_loaded, SymbolName(m_strLoadedName), RowAction::Store, [this, id] {
        if (!m_rs.FindById(id, true)) return false;
        record_log::RowWrite log(m_rs.database(), CSVSymboleRs::kTableName, LogSubject(), id);
        FormToBuffer();
        if (!m_rs.UpdateRecord(true)) return false;
        log.Finish();
        return true;
    }));
}

void CSVSymbole::OnDelete() {
    if (m_bNew) return;
    const long id = m_nSelectedId;
    if (IsSvSymbolUsed(kCodeBase + static_cast<int>(id))) {
        platform::ui::showMessage(kInUseText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        return;
    }
    // Use is read again in the delete's own transaction: another user may bill a month under the
    // symbol, or give it to an employee, while the clerk answers a question about it.
    bool used = false;
    const RowWritten deleted =
        WriteLoadedRow(m_rs, m_loaded, SymbolName(m_strLoadedName), RowAction::Delete, [this, id, &used] {
            used = IsSvSymbolUsed(kCodeBase + static_cast<int>(id));
            if (used) return false;
            record_log::RowWrite log(m_rs.database(), CSVSymboleRs::kTableName, LogSubject(), id);
            if (!(m_rs.FindById(id, true) && m_rs.DoDelete(true))) return false;
            log.Finish();
            return true;
        });
    if (deleted == RowWritten::Failed) m_rs.DoRequery(false);  // a delete undone: the set has the row again
    if (used) platform::ui::showMessage(kInUseText, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    AfterWrite(deleted);
}

bool IsSvSymbolUsed(int code) {
    if (g_AbrRs.IsSvSymbolInUse(code)) return true;
    CRs employees(g_Db);
    if (!employees.DoOpenOnTable("SELECT * FROM %s WHERE Svsymbol = ?", CAdrRs::kTableName, true,
                                 {platform::dao::Value(std::int64_t{code})})) {
        return true;
    }
    const bool used = employees.DoMoveFirst(false);
    employees.DoClose(false);
    return used;
}

void RegisterSVSymbolDialog(ReportHost& host, const CTarvCalc& calc) {
    ReportHost* window = &host;
    const CTarvCalc* period = &calc;
    host.AnswerCommand(ReportCommand::SvSymbols, [window, period] {
        CSVSymbole dialog(g_SVSymboleRs, *period, window->DialogParent());
        dialog.exec();
        window->SvSymbolsChanged();
    });
}
