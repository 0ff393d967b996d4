#pragma once

#include <cstdint>
#include <functional>

class CDGMIO;
class CFPSpreadBaseWnd;
class QWidget;
class WageSlipHost;

// The view of the module's third upper tab ("Lohnzettel"): the form of one imported wage slip.
// The container makes it through a DGMSlipFormClass and talks to it through DGMSlipForm when the
// made widget implements it; a widget that does not (the placeholder) shows nothing and prints
// nothing.
class DGMSlipForm {
public:
    virtual ~DGMSlipForm() = default;
    // Shows the slip whose L record has this number.
    virtual void ShowLohnzettel(CDGMIO& io, std::int32_t number) = 0;
    // Prints the form (command 701).
    virtual void PrintForm() = 0;
    // The grid the form is drawn in, for copying and saving; nullptr when there is none.
    virtual CFPSpreadBaseWnd* FormGrid() = 0;
    // The window whose commands the form's context menu runs; nullptr: none.
    virtual void SetHost(WageSlipHost*) {}
};

// Makes the tab's widget inside `parent`; nullptr when it cannot be made.
using DGMSlipFormClass = std::function<QWidget*(QWidget* parent)>;

// The widget the module shows until the form view exists: a plain empty pane.
DGMSlipFormClass PlaceholderSlipForm();
