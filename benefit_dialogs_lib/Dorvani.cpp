#include "benefit_dialogs_lib/Dorvani.h"

#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"
#include "benefit_dialogs_lib/DorvaniStateGuard.h"

extern "C" {

double QELShowKfzModal(int year, int month, double* notionalCommutingCosts, bool showTakeOver) {
    double benefit = -1.0;
    double commuting = 0;
    try {
        DorvaniStateGuard guard;
        if (DorvaniStateGuard::CanShowDialogs()) {
            CSachbezugKfzDlg dialog(year, month, showTakeOver);
            if (dialog.exec() == QDialog::Accepted) benefit = dialog.BenefitWageTax();
            commuting = dialog.NotionalCommutingCosts();
        }
    } catch (...) {
        benefit = -1.0;  // nothing crosses the library's border
    }
    if (notionalCommutingCosts != nullptr) *notionalCommutingCosts = commuting;
    return benefit;
}

}  // extern "C"
