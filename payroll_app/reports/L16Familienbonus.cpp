/*
 * Adds up the Familienbonus Plus of a wage slip month by month and finds the names shown beside
 * the counts. A month is given its children by LoadMonthChildren, computed by the calculator and
 * then handed to AddMonth. ChildTextOf looks a child up by the slot and birth month that AddMonth
 * recorded. Both lookups go through one ChildSource shared by the whole process.
 */
#include "payroll_app/reports/L16Familienbonus.h"

#include <algorithm>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CKindRs.h"
#include "platform/dao/DatabaseError.h"

namespace l16_familienbonus {

namespace {

ChildSource& Source() {
    static ChildSource source;
    return source;
}

}  // namespace

// The total takes the month's own bonus, so it grows even when no child passes the checks in the
// loop.
void Year::AddMonth(const CTarvCalc& c) {
    total += Money::FromAmount(c.Familienbonus);
    const int month = c.Jahr * 100 + c.Monat;
    for (std::size_t k = 0; k < c.FamilienbonusKindGeburt.size(); ++k) {
        const int born = c.FamilienbonusKindGeburt[k];
        const int share = c.FamilienbonusKindProzent[k];
        // The months the calculator grants the bonus for the child (CalcFamilienbonus).
        if (born <= 0 || share <= 0 || month < born) continue;
        const int slot = static_cast<int>(k);
        // A slot given to another child during the year makes a second entry, e.g. slot 0 with
        // 201003 and then 201507.
        const auto same = [slot, born](const Child& child) { return child.slot == slot && child.bornMonth == born; };
        auto it = std::find_if(children.begin(), children.end(), same);
        if (it == children.end()) {
            Child child;
            child.slot = slot;
            child.bornMonth = born;
            // The new entry goes behind entries of the same slot, which keeps slot order. The
            // iterator is replaced because insertion can move the vector's storage.
            it = children.insert(std::upper_bound(children.begin(), children.end(), child,
                                                  [](const Child& a, const Child& b) { return a.slot < b.slot; }),
                                 child);
        }
        if (share >= 100) ++it->fullMonths;
        else ++it->halfMonths;
    }
}

void SetChildSource(ChildSource source) { Source() = std::move(source); }

const ChildSource& CurrentChildSource() { return Source(); }

void LoadMonthChildren(long adrId, CTarvCalc& c) {
    if (Source().monthChildren) Source().monthChildren(adrId, c);
}

ChildText ChildTextOf(long adrId, int slot, int bornMonth) {
    if (Source().text) return Source().text(adrId, slot, bornMonth);
    if (!g_Db.IsOpen()) return {};
    // The names complete the block; its months and amounts stand without them.
    try {
        // A database error leaves the texts empty; other exceptions pass through.
        const KindText kind = KindOfSlot(g_Db.GetDatabase(), static_cast<std::int32_t>(adrId), slot, bornMonth);
        return {kind.name, kind.svnummer};
    } catch (const platform::dao::DatabaseError&) {
        return {};
    }
}

}  // namespace l16_familienbonus
