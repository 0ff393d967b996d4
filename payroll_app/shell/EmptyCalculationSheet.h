#pragma once

#include <QWidget>

#include "payroll_app/payroll_input/CalculationSheet.h"

// The calculation sheet before its pages exist: one empty page, nothing to ask or to reset.
class EmptyCalculationSheet : public QWidget, public CalculationSheet {
    Q_OBJECT
public:
    explicit EmptyCalculationSheet(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void SetFrame(QWidget*) override {}
    int ActivePage() const override { return 0; }
    void SetActivePage(int) override {}
    void OnNew() override {}
    void FrameActivated(bool) override {}
    bool PromptSave() override { return true; }
    void ResetInputs(int) override {}
    void LoadEmployeeList() override {}
    bool SwitchAufrollungMode(int) override { return true; }
    void SetPeriod(int, int) override {}
};
