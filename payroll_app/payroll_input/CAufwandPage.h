#pragma once

#include "payroll_app/core/db/CTextRs.h"
#include "platform/ui/PropertyPage.h"

class QTabBar;
class TSpread;

// The options page that keeps the ten texts of each kind of expense allowance in table Texte,
// on a record set of its own on g_Db. An edited kind is saved when the tab changes and on OK;
// Apply always saves the kind shown.
class CAufwandPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CAufwandPage(QWidget* parent = nullptr);
    ~CAufwandPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    bool OnApply() override;

    TSpread& Grid() const { return *m_pGrid; }
    QTabBar& Tabs() const { return *m_pTabs; }
    int CurrentTab() const { return m_nTab; }

private:
    int Kind() const;
    void Load();
    void Save();
    void OnTabChanged(int tab);
    void SetColumnWidths();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabBar* m_pTabs;  // 5112
    TSpread* m_pGrid;  // 5101
    CTextRs m_TextRs;
    int m_nTab = 0;
    bool m_bModified = false;
};
