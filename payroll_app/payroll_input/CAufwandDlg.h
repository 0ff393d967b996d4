#pragma once

#include <QDialog>

class QTabBar;
class TSpread;

// The expense-allowance dialog: the predefined lines free of wage tax and SV and the liable ones,
// each with its amount of g_Calc. Amounts go only on lines with a text; OK writes all twenty
// amounts into g_Calc, Cancel nothing.
class CAufwandDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFreeTab = 0;
    static constexpr int kLiableTab = 1;
    static constexpr int kHelpTopic = 20;
    // The main window's help while the dialog is open.
    static constexpr int kHelpContext = 100;

    // tab: the one shown first.
    explicit CAufwandDlg(int tab, QWidget* parent = nullptr);

    // What the input page's expense buttons do: the dialog on the tab, modally. True after OK;
    // the caller then recomputes the month.
    static bool RunFor(QWidget* parent, int tab);

    TSpread& FreeGrid() const { return *m_pFreeGrid; }
    TSpread& LiableGrid() const { return *m_pLiableGrid; }
    QTabBar& Tabs() const { return *m_pTabs; }

    void accept() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpGrid(TSpread& grid, int kind, bool free);
    void ShowTab(int tab);
    void SetColumnWidths(TSpread& grid);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabBar* m_pTabs;        // 5112
    TSpread* m_pFreeGrid;    // 5113
    TSpread* m_pLiableGrid;  // 5114
};
