#pragma once

#include <string>
#include <vector>

#include <QString>

#include "payroll_app/core/db/CTextRs.h"
#include "platform/grid/TSpread.h"
#include "platform/ui/PropertyPage.h"

class QTabBar;

// An options page over the lines of table Texte: one tab per kind, a grid of numbered text
// lines, on a record set of its own on the client database. An edited kind is saved when the tab changes and on
// OK; Apply always saves the kind shown. The pages differ in their kinds and in how the lines of
// a kind are read and written. A kind is written only over the lines as the page loaded them:
// lines another user changed meanwhile are overwritten only after the clerk's Ja, else shown.
class TextLinesPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    struct Layout {
        QString caption;
        std::vector<QString> tabs;
        int lines = 10;
        int textLength = 30;
        TSpread::EnterAction enter = TSpread::EnterAction::Next;
    };

    ~TextLinesPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    bool OnApply() override;

    TSpread& Grid() const { return *m_pGrid; }
    QTabBar& Tabs() const { return *m_pTabs; }
    int CurrentTab() const { return m_nTab; }

protected:
    TextLinesPage(const Layout& layout, CDb& db, QWidget* parent);

    virtual int Kind() const = 0;
    virtual std::vector<std::string> ReadLines(CTextRs& rs, int kind) = 0;
    // FALSE after the error box of a row that could not be written.
    virtual bool WriteLines(CTextRs& rs, int kind, const std::vector<std::string>& lines) = 0;

    // Fills the grid with the lines of the kind shown, the edits of the last kind saved first.
    void Load();
    void ConnectTabs();
    void OnTabChanged(int tab);
    int m_nTab = 0;

private:
    // FALSE when nothing was written: the clerk kept another user's lines (now shown) or the
    // file failed.
    bool Save();
    void SetColumnWidths();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Layout m_Layout;
    QTabBar* m_pTabs;
    TSpread* m_pGrid;
    CTextRs m_TextRs;
    bool m_bModified = false;
    // The lines of the kind shown as the page read them from the file.
    int m_nLoadedKind = -1;
    std::vector<std::string> m_Loaded;
};
