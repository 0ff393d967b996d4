#include "benefit_dialogs_lib/NebenkostenCalc.h"

namespace {

class NebenkostenEnvironment final : public CalcEnvironment {
public:
    CalcSettings Settings() const override { return {}; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int) const override { return std::nullopt; }
    bool UserSvCodesReadFirstRow() const override { return true; }
};

// Defined before the calculator in this file, so it is built first.
const NebenkostenEnvironment g_Environment;

}  // namespace

CTarvCalc g_NebenkostenCalc(&g_Environment);

void SetNebenkostenPeriod(int year, int month) {
    g_NebenkostenCalc.SetAbrechnungsjahr(year);
    g_NebenkostenCalc.SetAbrechnungsmonat(month);
    g_NebenkostenCalc.Reset();
}
