#include "benefit_dialogs_lib/Dorvani.h"

#include <string>

#include "benefit_dialogs_lib/CDienstWohnungAb2009.h"
#include "benefit_dialogs_lib/CDienstWohnungDlg.h"
#include "benefit_dialogs_lib/CEinkommensteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CLohnsteuerrechnerDlg.h"
#include "benefit_dialogs_lib/CNebenkostenDlg.h"
#include "benefit_dialogs_lib/CSachbezugKfzDlg.h"
#include "benefit_dialogs_lib/CStockOptionDlg.h"
#include "benefit_dialogs_lib/CZinsersparnisDlg.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModuleStateGuard.h"

namespace {

// The end codes the Windows build returned from its dialogs.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kLastYearUntil2008 = 2008;

// Runs one export's dialog with the library's message and help layers in place; without a
// widget application, or should anything throw, the export answers `cancelled`, since nothing
// may cross the library's border.
template <typename Result, typename Run>
Result RunGuarded(Result cancelled, Run run) {
    try {
        platform::ui::ModuleStateGuard guard("Dorvani");
        if (platform::ui::ModuleStateGuard::CanShowDialogs()) return run();
    } catch (...) {
    }
    return cancelled;
}

int EndCode(QDialog& dialog) { return dialog.exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

// A benefit in kind of a year whose values are not known is not computed with another year's:
// the clerk is told, and the export answers as cancelled. Year 0 stands for today's year.
bool RefusedYear(int year) {
    if (calc_legal::KnowsYear(year)) return false;
    platform::ui::showMessage("Für das Jahr " + std::to_string(year) +
                              " sind keine Sachbezugswerte hinterlegt; Tarvenza kennt sie bis " +
                              std::to_string(calc_legal::kLastRuleYear) + ".");
    return true;
}

template <typename Dialog>
double TakenBenefit(Dialog& dialog) {
    return dialog.exec() == QDialog::Accepted ? dialog.Benefit() : -1.0;
}

}  // namespace

extern "C" {

double QELShowKfzModal(int year, int month, double* notionalCommutingCosts, bool showTakeOver) {
    double commuting = 0;
    const double benefit = RunGuarded(-1.0, [&] {
        if (RefusedYear(year)) return -1.0;
        CSachbezugKfzDlg dialog(year, month, showTakeOver);
        const double taken = dialog.exec() == QDialog::Accepted ? dialog.BenefitWageTax() : -1.0;
        commuting = dialog.NotionalCommutingCosts();
        return taken;
    });
    if (notionalCommutingCosts != nullptr) *notionalCommutingCosts = commuting;
    return benefit;
}

int QELShowDarlehenModal(int year, bool /*flag: kept for the callers, the dialog has no use for it*/) {
    return RunGuarded(kIdCancel, [&] {
        if (RefusedYear(year)) return kIdCancel;
        CZinsersparnisDlg dialog(year);
        return dialog.exec() == QDialog::Accepted ? kIdOk : kIdCancel;
    });
}

double QELShowWohnungModal(int year, bool showTakeOver) {
    return RunGuarded(-1.0, [&] {
        if (RefusedYear(year)) return -1.0;
        // Year 0 is today's year, and today lies after 2008: it picks the dialog from 2009.
        if (year == 0) year = platform::ui::today().year();
        if (year > kLastYearUntil2008) {
            CDienstWohnungAb2009 dialog(year, showTakeOver);
            return TakenBenefit(dialog);
        }
        CDienstWohnungDlg dialog(year, showTakeOver);
        return TakenBenefit(dialog);
    });
}

int QELShowNebenkostenModal(int year, int month, int federalState, bool uBahn) {
    return RunGuarded(kIdCancel, [&] {
        // A year whose law the calculator does not know has no rates to show: the clerk is told
        // instead of being shown another year's.
        if (!calc_legal::KnowsYear(year)) {
            platform::ui::showMessage(CTarvCalc::OhneRegelnText(year));
            return kIdCancel;
        }
        CNebenkostenDlg dialog(year, month, federalState, uBahn);
        return dialog.exec() == QDialog::Accepted ? kIdOk : kIdCancel;
    });
}

int QELShowStockOptionModal(int year, bool flag) {
    return RunGuarded(kIdCancel, [&] {
        CStockOptionDlg dialog(year, flag);
        return EndCode(dialog);
    });
}

int QELShowLohnsteuerrechnerModal(int year, int month) { return QELShowLohnsteuerrechnerKinderModal(year, month, 0, 0, 100); }

int QELShowEStrechnerModal(int year, int month) { return QELShowEStrechnerKinderModal(year, month, 0, 0, 100); }

int QELShowLohnsteuerrechnerKinderModal(int year, int month, int childrenUnder18, int childrenFrom18, int percent) {
    return RunGuarded(kIdCancel, [&] {
        // The engine computes no tax of a year whose law it does not know: the clerk is told.
        if (!CQELObject::KnowsYear(year)) {
            platform::ui::showMessage(CQELObject::OhneRegelnText(year));
            return kIdCancel;
        }
        CLohnsteuerrechnerDlg dialog(year, month);
        dialog.SetFamilienbonusKinder({childrenUnder18, childrenFrom18, percent});
        return EndCode(dialog);
    });
}

int QELShowEStrechnerKinderModal(int year, int month, int childrenUnder18, int childrenFrom18, int percent) {
    return RunGuarded(kIdCancel, [&] {
        if (!CQELObject::KnowsYear(year)) {
            platform::ui::showMessage(CQELObject::OhneRegelnText(year));
            return kIdCancel;
        }
        CEinkommensteuerrechnerDlg dialog(year, month);
        dialog.SetFamilienbonusKinder({childrenUnder18, childrenFrom18, percent});
        return EndCode(dialog);
    });
}

}  // extern "C"
