/*
 * Wraps the calculation sheet in a tool window of fixed size: Create makes and fits the sheet,
 * after which activation changes are passed on to it, while showing, hiding and the close box are
 * reported to the owner as signals.
 */
#include "payroll_app/shell/CTarvFrame.h"

#include <QCloseEvent>

#include "payroll_app/payroll_input/CalculationSheet.h"

CTarvFrame::CTarvFrame(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}

bool CTarvFrame::Create(const QString& caption, const SheetFactory& makeSheet) {
    setWindowTitle(caption);
    m_pSheet = makeSheet ? makeSheet(this) : nullptr;
    if (m_pSheet == nullptr) return false;
    QWidget* sheet = m_pSheet->Widget();
    if (sheet == nullptr) {
        delete m_pSheet;
        m_pSheet = nullptr;
        return false;
    }
    if (sheet->parentWidget() != this) sheet->setParent(this);
    // Qt sets WA_Resized once a widget has been given an explicit size; a sheet without one must
    // take its natural size here, because the window is fixed to sheet->size() below.
    if (!sheet->testAttribute(Qt::WA_Resized)) sheet->adjustSize();
    // The window is exactly the sheet; the window manager adds caption and borders.
    sheet->move(0, 0);
    setFixedSize(sheet->size());
    sheet->show();
    m_pSheet->SetFrame(this);
    return true;
}

void CTarvFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

void CTarvFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The activation can change before Create has made the sheet, hence the null test.
    if (event->type() == QEvent::ActivationChange && m_pSheet != nullptr) m_pSheet->FrameActivated(isActiveWindow());
}

void CTarvFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void CTarvFrame::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
