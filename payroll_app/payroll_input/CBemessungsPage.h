#pragma once

#include "payroll_app/payroll_input/ResultGridPage.h"

// The second page of the calculation window: how the month in g_Calc was assessed (social
// insurance, the wage-tax bases, the termination payments). It only reads the calculator and
// builds its grid anew each time it is shown; between activations the grid keeps what it showed.
class CBemessungsPage : public ResultGridPage {
    Q_OBJECT
public:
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
private:
    void SetColumnWidths() override;
    void Build();
};
