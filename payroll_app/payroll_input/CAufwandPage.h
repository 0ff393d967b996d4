#pragma once

#include "payroll_app/core/ui/TextLinesPage.h"

// The options page that keeps the ten texts of each kind of expense allowance in table Texte.
class CAufwandPage : public TextLinesPage {
    Q_OBJECT
public:
    explicit CAufwandPage(QWidget* parent = nullptr);

    void OnInitDialog() override;

private:
    int Kind() const override;
    std::vector<std::string> ReadLines(CTextRs& rs, int kind) override;
    bool WriteLines(CTextRs& rs, int kind, const std::vector<std::string>& lines) override;
};
