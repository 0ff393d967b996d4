#pragma once

#include "platform/ui/PropertySheet.h"

class CMehrPage;
class CTarvCalc;
class CUeberPage;

// The overtime sheet: one employee's overtime and additional hours of a month, on the calculator
// its opener gives (g_Calc from the monthly view, g_CalcJahr from the annual one). Lives for one
// modal run.
class CUeberSheet : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 570;
    // The main window's help while the sheet is open from the monthly view.
    static constexpr int kMonthlyHelpContext = 50;

    CUeberSheet(CTarvCalc& calc, QWidget* parent = nullptr);

    // What the input page's overtime buttons do: the sheet, modally, on that calculator. The
    // caller recomputes its view afterwards, whatever the user chose.
    static void RunFor(QWidget* parent, CTarvCalc& calc);

    CUeberPage& UeberPage() const { return *m_pUeberPage; }
    CMehrPage& MehrPage() const { return *m_pMehrPage; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CUeberPage* m_pUeberPage;
    CMehrPage* m_pMehrPage;
};
