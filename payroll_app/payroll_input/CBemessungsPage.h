#pragma once

#include "platform/ui/PropertyPage.h"

class CFPSpreadBaseWnd;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class TSpread;

// The second page of the calculation window: how the month in g_Calc was assessed (social
// insurance, the wage-tax bases, the termination payments). It only reads the calculator and
// builds its grid anew each time it is shown; between activations the grid keeps what it showed.
class CBemessungsPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    // The context menu's commands, handled by the sheet.
    static constexpr int kCmdDrucken = 32783;
    static constexpr int kCmdKopieren = 32855;
    static constexpr int kCmdBeenden = 32784;

    static constexpr int kColumns = 5;
    // The rows of the grid before its first build.
    static constexpr int kRowsBeforeBuild = 200;
    static constexpr int kHelpTopic = 580;

    explicit CBemessungsPage(QWidget* parent = nullptr);
    ~CBemessungsPage() override;

    // Sets the grid up and clears it; also the first step of every build.
    void OnInitDialog() override;
    // Builds the page from g_Calc.
    bool OnSetActive() override;
    // Copies the built rows, columns 1 to 5, to the clipboard as text.
    void CopyToClipboard();

    TSpread& Grid();

signals:
    // A command of the page's context menu, for the sheet.
    void commandChosen(int id);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Keeps the column widths in step with the grid's client area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumnWidths();
    void Build();

    CFPSpreadBaseWnd* m_pGrid;
};
