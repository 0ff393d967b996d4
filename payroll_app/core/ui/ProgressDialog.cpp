#include "payroll_app/core/ui/ProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QWidget* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) return widget;
    }
    return nullptr;
}

}  // namespace

ProgressDialog::ProgressDialog(const QString& caption, int initialStep)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_nStep(initialStep),
      m_layout(new QVBoxLayout(this)),
      m_caption(caption) {
    setModal(false);
    setWindowTitle(caption);
    m_percent = new QLabel(" 0 %", this);
    m_percent->setAlignment(Qt::AlignHCenter);
}

ProgressDialog::~ProgressDialog() { restoreOwner(); }

void ProgressDialog::addBar() {
    m_Progress = new QProgressBar(this);
    m_Progress->setTextVisible(false);
    m_Progress->setRange(m_nLower, m_nUpper);
    m_Progress->setValue(m_nLower);
    m_Progress->setMinimumWidth(320);
    m_layout->addWidget(m_Progress);
}

bool ProgressDialog::Create(QWidget* owner) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    if (!owner) owner = mainWindow();
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_bOwnerDisabled = true;
    }
    // The dialog stays a top-level window of its own, so that disabling the owner leaves it alive.
    m_owner = owner;
    m_nPosition = m_nLower;
    m_Progress->setRange(m_nLower, m_nUpper);
    m_Progress->setValue(m_nLower);
    setWindowTitle(m_caption);
    show();
    if (owner) move(owner->geometry().center() - rect().center());
    return true;
}

int ProgressDialog::SetStep(int step) {
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int ProgressDialog::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPosition = lower;
    m_Progress->setRange(lower, upper);
    m_Progress->setValue(lower);
    return 0;
}

int ProgressDialog::StepIt() {
    QCoreApplication::processEvents();
    const int before = m_nPosition;
    const long long next = static_cast<long long>(before) + m_nStep;
    m_nPosition = next > m_nUpper ? m_nLower : static_cast<int>(next);
    m_Progress->setValue(m_nPosition);
    const QString text = PercentText(static_cast<long long>(before) + m_nStep, m_nLower, m_nUpper);
    if (m_percent->text() != text) m_percent->setText(text);
    return before;
}

QString ProgressDialog::PercentText(long long position, long long lower, long long upper) {
    if (upper <= lower) return QStringLiteral("0%");
    long long percent = (position - lower) * 100 / (upper - lower);
    if (percent != 100) percent %= 100;
    return QString::number(percent) + QLatin1Char('%');
}

void ProgressDialog::setCaption(const std::string& caption) {
    m_caption = QString::fromStdString(caption);
    setWindowTitle(m_caption);
}

QString ProgressDialog::percentShown() const { return m_percent->text(); }

void ProgressDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void ProgressDialog::restoreOwner() {
    if (m_bOwnerDisabled && m_owner) m_owner->setEnabled(true);
    m_bOwnerDisabled = false;
}
