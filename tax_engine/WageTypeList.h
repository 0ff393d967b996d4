#pragma once

#include <cstdint>
#include <list>

#include "tax_engine/CQELLohnarten.h"
#include "tax_engine/CQELParamLohnGehalt.h"
#include "tax_engine/RanvoldExport.h"

// The common shape of the six wage-type lists of a payroll case: the lines of one tax and SI
// treatment, every operation forwarded to the member list. The bad-weather percentage of the
// base is carried and copied, never used.
class RANVOLD_API WageTypeList : public CQELParamLohnGehalt {
public:
    WageTypeList() = default;
    WageTypeList(const WageTypeList&) = default;
    WageTypeList& operator=(const WageTypeList&) = default;
    ~WageTypeList() override;

    std::int32_t AddItem(std::int32_t id, const char* text, double betrag) {
        return Lohnarten.AddItem(id, text, betrag);
    }
    std::int32_t ReplaceItem(std::int32_t id, const char* text, double betrag) {
        return Lohnarten.ReplaceItem(id, text, betrag);
    }
    bool RemoveItem(std::int32_t id) { return Lohnarten.RemoveItem(id); }
    double GetGesamt() { return Lohnarten.GetGesamt(); }
    bool SetGesamt(double gesamt) { return Lohnarten.SetGesamt(gesamt); }
    std::list<CQELLohnarten::QELLohnart> GetContainer() const { return Lohnarten.GetContainer(); }
    void Initialize() { Lohnarten.Initialize(); }

protected:
    CQELLohnarten Lohnarten;
};
