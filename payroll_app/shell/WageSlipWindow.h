#pragma once

#include <QObject>

#include "payroll_app/wage_slips/WageSlipHost.h"

class CMainFrame;

// The main window as the wage-slip module's host: its period boxes, its size, its main tab view's
// current tab, its commands and its module menu. A child of the window, made when the window
// registers the module; it lives as long as the window.
class WageSlipWindow final : public QObject, public WageSlipHost {
public:
    explicit WageSlipWindow(CMainFrame& frame);

    QComboBox* YearBox() const override;
    QComboBox* MonthBox() const override;
    QSize WindowSize() const override;
    void WatchCurrentTab(QObject* receiver, std::function<void(QWidget* current)> changed) override;
    void RunCommand(int id) override;
    void OfferViewCommands(const std::vector<WageSlipViewCommand>& commands) override;

private:
    CMainFrame& m_frame;
};
