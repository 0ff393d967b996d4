#pragma once

#include "payroll_app/core/ui/TextLinesPage.h"

// The options page of the pay-line texts, ten per kind in table Texte. The opener may choose the
// first tab before the page is shown.
class CTextPage : public TextLinesPage {
    Q_OBJECT
public:
    explicit CTextPage(QWidget* parent = nullptr);

    bool OnSetActive() override;

    void SetCurrentTab(int tab) { m_nTab = tab; }

private:
    int Kind() const override { return m_nTab + 1; }
    std::vector<std::string> ReadLines(CTextRs& rs, int kind) override;
    bool WriteLines(CTextRs& rs, int kind, const std::vector<std::string>& lines) override;
};
