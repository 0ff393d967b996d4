#pragma once

#include <functional>
#include <utility>

#include "platform/ui/PropertyPage.h"

class CFPSpreadBaseWnd;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class TSpread;

// A result page of the calculation window: a grid that only shows what the calculator holds,
// with its own help topic on F1, context menu 509 (print, copy, close; the sheet handles the
// commands) and column widths that follow the grid's client area.
class ResultGridPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    // The context menu's commands, handled by the sheet.
    static constexpr int kCmdDrucken = 32783;
    static constexpr int kCmdKopieren = 32855;
    static constexpr int kCmdBeenden = 32784;

    ~ResultGridPage() override;

    TSpread& Grid();
    // Asked before the page shows the calculator's month; FALSE refuses the page (the check has
    // told the clerk why).
    void SetShowCheck(std::function<bool()> check) { m_showCheck = std::move(check); }
    // Copies columns 1 to `columns` of every row of the sheet shown to the clipboard as text.
    void CopyToClipboard();

signals:
    // A command of the page's context menu, for the sheet.
    void commandChosen(int id);

protected:
    ResultGridPage(const QString& caption, int columns, int helpTopic, QWidget* parent);

    CFPSpreadBaseWnd& GridWindow() { return *m_pGrid; }
    bool MayShow() const { return !m_showCheck || m_showCheck(); }
    virtual void SetColumnWidths() = 0;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // At the mouse, or 5 pixels inside the grid when asked by keyboard.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Keeps the column widths in step with the grid's client area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFPSpreadBaseWnd* m_pGrid;
    int m_nColumns;
    int m_nHelpTopic;
    std::function<bool()> m_showCheck;
};
