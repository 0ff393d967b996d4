#pragma once

#include "payroll_app/core/db/CTextRs.h"
#include "platform/ui/PropertyPage.h"

class QTabBar;
class TSpread;

// The options page of the pay-line texts, ten per kind in table Texte, on a record set of its
// own on g_Db. An edited kind is saved when the tab changes and on OK; Apply always saves the
// kind shown. The opener may choose the first tab before the page is shown.
class CTextPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CTextPage(QWidget* parent = nullptr);
    ~CTextPage() override;

    void OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    bool OnApply() override;

    void SetCurrentTab(int tab) { m_nTab = tab; }
    int CurrentTab() const { return m_nTab; }
    TSpread& Grid() const { return *m_pGrid; }
    QTabBar& Tabs() const { return *m_pTabs; }

private:
    int Kind() const { return m_nTab + 1; }
    void Load();
    void Save();
    void OnTabChanged(int tab);
    void SetColumnWidths();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabBar* m_pTabs;  // 5063
    TSpread* m_pGrid;  // 5037
    CTextRs m_TextRs;
    int m_nTab = 0;
    bool m_bModified = false;
};
