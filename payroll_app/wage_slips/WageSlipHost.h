#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QObject;
class QWidget;

// The window's commands that the module's views run through their context menus or answer when
// the window routes them, by the window's own ids.
namespace window_cmd {
inline constexpr int Save = 700;
inline constexpr int Print = 701;
inline constexpr int Copy = 57634;
inline constexpr int Help = 57670;
}  // namespace window_cmd

// A command of the import view that the window offers in its module menu, enabled while that view
// is the module's active view; submenu: empty for the menu itself.
struct WageSlipViewCommand {
    int id = 0;
    QString text;
    bool checkable = false;
    QString submenu;
};

// What the wage-slip module asks of the window it lives in, and all it knows of it: the window's
// period boxes, which the import grid moves to the year of the employer it shows and back to the
// clerk's period; the size it lays its panes out in; word of the window's tab that became
// current; running one of the window's commands; and offering the import view's commands in the
// window's menu. The window implements it and hands it to the module when it registers it; the
// module's tab and its dialogs' commands go through the window's ReportHost.
class WageSlipHost {
public:
    // The window's year and month boxes; nullptr while it has none.
    virtual QComboBox* YearBox() const = 0;
    virtual QComboBox* MonthBox() const = 0;
    // The size of the window.
    virtual QSize WindowSize() const = 0;
    // Calls `changed` with the view of the window's tab that became current, each time one does,
    // for as long as `receiver` lives.
    virtual void WatchCurrentTab(QObject* receiver, std::function<void(QWidget* current)> changed) = 0;
    // Runs the window's command `id` as its menu entry would.
    virtual void RunCommand(int id) = 0;
    // Replaces the import view's commands that the window's module menu offers.
    virtual void OfferViewCommands(const std::vector<WageSlipViewCommand>& commands) = 0;

protected:
    ~WageSlipHost() = default;
};
