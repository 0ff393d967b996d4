#pragma once

#include <functional>
#include <utility>

// The program's access to the dialogs of the benefits-in-kind and tax-calculator library. The
// library registers its seven functions at start; until it has, each is empty and the controls
// and commands that need one stay disabled. Every function runs one modal dialog.
struct BenefitDialogFunctions {
    // The monthly company-car benefit when taken over, else -1.0; the notional commuting costs
    // are written through the pointer in every case (not when it is null).
    std::function<double(int year, int month, double* notionalCommutingCosts, bool showTakeOver)> QELShowKfzModal;
    std::function<int(int year, bool flag)> QELShowDarlehenModal;
    // The official-apartment benefit when taken over, else -1.0.
    std::function<double(int year, bool showTakeOver)> QELShowWohnungModal;
    std::function<int(int year, bool flag)> QELShowStockOptionModal;
    std::function<int(int year, int month, int federalState, bool uBahn)> QELShowNebenkostenModal;
    std::function<int(int year, int month)> QELShowLohnsteuerrechnerModal;
    std::function<int(int year, int month)> QELShowEStrechnerModal;
};

// Replaces the registered functions and returns the previous ones (tests put them back).
BenefitDialogFunctions RegisterBenefitDialogs(BenefitDialogFunctions functions);
const BenefitDialogFunctions& BenefitDialogs();

// Registers fake dialogs for the lifetime of the object.
class ScopedBenefitDialogs {
public:
    explicit ScopedBenefitDialogs(BenefitDialogFunctions functions)
        : m_previous(RegisterBenefitDialogs(std::move(functions))) {}
    ~ScopedBenefitDialogs() { RegisterBenefitDialogs(std::move(m_previous)); }
    ScopedBenefitDialogs(const ScopedBenefitDialogs&) = delete;
    ScopedBenefitDialogs& operator=(const ScopedBenefitDialogs&) = delete;

private:
    BenefitDialogFunctions m_previous;
};
