#include "benefit_dialogs_lib/DorvaniDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "platform/ui/Clock.h"
#include "platform/ui/Help.h"
#include "platform/ui/ProgramFolders.h"
#include "shared/ui/CNumEdit.h"
#include "shared/ui/LookupCombos.h"

#include <algorithm>

DorvaniDialog::DorvaniDialog(const QString& caption, HelpTopics help, bool contextMenu, QWidget* parent)
    : QDialog(parent), m_Help(help), m_bContextMenu(contextMenu), m_pCurrencyBox(new QGroupBox(this)) {
    setWindowTitle(caption);
    m_pCurrencyBox->setObjectName(ControlName(kCurrencyBox));
}

DorvaniDialog::~DorvaniDialog() { EndTriggers(); }

void DorvaniDialog::EndTriggers() {
    m_bInitialised = false;
    for (const QMetaObject::Connection& trigger : m_Triggers) disconnect(trigger);
    m_Triggers.clear();
}

QString DorvaniDialog::ControlName(int id) { return QStringLiteral("ctl%1").arg(id); }

std::filesystem::path DorvaniDialog::ProgramFolder() {
    return platform::ui::programFoldersFor(QCoreApplication::applicationDirPath().toStdString()).data;
}

void DorvaniDialog::CopyReport() const { QApplication::clipboard()->setText(ReportText()); }

QMenu* DorvaniDialog::BuildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu30001"));
    QAction* copy = menu->addAction(QStringLiteral("&Kopieren"));
    copy->setData(kCopyCommand);
    menu->addSeparator();
    QAction* close = menu->addAction(QStringLiteral("Be&enden"));
    close->setData(kCloseCommand);
    connect(copy, &QAction::triggered, this, [this] { CopyReport(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    return menu;
}

// Both tries are silent: when neither file opens, nothing is shown. The files are looked for in
// the program's folder only, never wherever a bare name would lead.
void DorvaniDialog::ShowHelp() const {
    const std::filesystem::path folder = ProgramFolder();
    if (platform::ui::openHelpQuietly(folder / "Feltaron.chm", m_Help.feltaron)) return;
    platform::ui::openHelpQuietly(folder / "Tarvenz.chm", m_Help.tarvenz);
}

bool DorvaniDialog::event(QEvent* event) {
    // F1 belongs to the dialog, not to a shortcut of the program's window behind it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowHelp();
        return true;
    }
    return QDialog::event(event);
}

void DorvaniDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_bContextMenu) {
        QDialog::contextMenuEvent(event);
        return;
    }
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu();
    menu->exec(at);
    delete menu;
}

QHBoxLayout* DorvaniDialog::MakeButtonRow(bool showTakeOver, const QString& cancelText) {
    auto* row = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Kopieren"), this);
    copy->setObjectName(ControlName(kCopyButton));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, [this] { CopyReport(); });
    auto* takeOver = new QPushButton(QStringLiteral("Übernehmen"), this);
    takeOver->setObjectName(ControlName(kTakeOverButton));
    takeOver->setVisible(showTakeOver);
    connect(takeOver, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName(ControlName(2));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(copy);
    row->addStretch();
    row->addWidget(takeOver);
    row->addWidget(cancel);
    return row;
}

void DorvaniDialog::SwitchField(NumberEdit& field, bool on) {
    if (!on) field.setValue(0);
    field.setEnabled(on);
    QPalette colours = field.palette();
    const QPalette standard;
    colours.setColor(QPalette::Base, standard.color(on ? QPalette::Base : QPalette::Button));
    colours.setColor(QPalette::Text, standard.color(on ? QPalette::Text : QPalette::ButtonText));
    field.setPalette(colours);
}

void DorvaniDialog::OnTrigger(CNumEdit& field, std::function<void()> handler) {
    m_Triggers.push_back(connect(&field, &QLineEdit::editingFinished, this, [this, handler] {
        if (m_bInitialised) handler();
    }));
}

void DorvaniDialog::OnTrigger(QAbstractButton& box, std::function<void()> handler) {
    m_Triggers.push_back(connect(&box, &QAbstractButton::clicked, this, [this, handler] {
        if (m_bInitialised) handler();
    }));
}

void DorvaniDialog::OnTrigger(QComboBox& list, std::function<void()> handler) {
    m_Triggers.push_back(connect(&list, &QComboBox::activated, this, [this, handler] {
        if (m_bInitialised) handler();
    }));
}

QLabel& DorvaniDialog::Label(int id, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    if (id != 0) {
        label->setObjectName(ControlName(id));
        m_Labels[id] = label;
    }
    return *label;
}

QCheckBox& DorvaniDialog::Check(int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    box->setObjectName(ControlName(id));
    m_Boxes[id] = box;
    return *box;
}

CNumEdit& DorvaniDialog::NumberInput(int id, int digits, int decimals) {
    auto* field = new CNumEdit(this);
    field->setObjectName(ControlName(id));
    field->Setup(0, digits, decimals, 0);
    // Every input of the benefit dialogs is a price, a floor space, a distance, a rate, a count or
    // what someone pays: none of them can be negative.
    field->setNegativeAllowed(false);
    m_Fields[id] = field;
    return *field;
}

CNumEdit& DorvaniDialog::Result(int id, int digits) {
    auto* field = new CNumEdit(this);
    field->setObjectName(ControlName(id));
    field->SetupDisplay(0, 2, false);
    field->setFormat(digits, 2);
    m_Fields[id] = field;
    return *field;
}

QComboBox& DorvaniDialog::List(int id) {
    auto* list = new QComboBox(this);
    list->setObjectName(ControlName(id));
    return *list;
}

int DorvaniDialog::FillYears(QComboBox& list, int first, int last, int year) {
    FillJahrCombo(list, first, last, true, platform::ui::today());
    if (year < first || year > last) year = std::clamp(platform::ui::today().year(), first, last);
    list.setCurrentIndex(last - year);
    return list.currentData().toInt();
}

QString DorvaniDialog::YesNo(bool value) { return value ? QStringLiteral("ja") : QStringLiteral("nein"); }
