#include "payroll_app/core/ui/BenefitDialogs.h"

#include <utility>

namespace {

BenefitDialogFunctions& Registered() {
    static BenefitDialogFunctions functions;
    return functions;
}

}  // namespace

BenefitDialogFunctions RegisterBenefitDialogs(BenefitDialogFunctions functions) {
    return std::exchange(Registered(), std::move(functions));
}

const BenefitDialogFunctions& BenefitDialogs() { return Registered(); }
