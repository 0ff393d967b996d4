#include "payroll_app/shell/WageSlipWindow.h"

#include <QAction>

#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"

// The module's views name the window's commands by the window's own ids.
static_assert(window_cmd::Save == cmd::Save && window_cmd::Print == cmd::Print && window_cmd::Copy == cmd::Copy &&
              window_cmd::Help == cmd::Help);

WageSlipWindow::WageSlipWindow(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

QComboBox* WageSlipWindow::YearBox() const { return m_frame.GetYearBox(); }

QComboBox* WageSlipWindow::MonthBox() const { return m_frame.GetMonthBox(); }

QSize WageSlipWindow::WindowSize() const { return m_frame.size(); }

void WageSlipWindow::WatchCurrentTab(QObject* receiver, std::function<void(QWidget* current)> changed) {
    CVenzaTabView* tabs = m_frame.GetTabView();
    QObject::connect(tabs, &QTabWidget::currentChanged, receiver,
                     [tabs, changed = std::move(changed)](int index) { changed(tabs->widget(index)); });
}

void WageSlipWindow::RunCommand(int id) {
    if (QAction* command = m_frame.GetCommand(id)) command->trigger();
}

void WageSlipWindow::OfferViewCommands(const std::vector<WageSlipViewCommand>& commands) {
    std::vector<CMainFrame::ModuleViewCommand> offered;
    offered.reserve(commands.size());
    for (const WageSlipViewCommand& command : commands) {
        offered.push_back({command.id, command.text, command.checkable, command.submenu});
    }
    m_frame.SetModuleViewCommands(offered);
}
