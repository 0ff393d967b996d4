#pragma once

// A year of an employee with a tax-free bonus, one per kind, as the annual statements (the L16
// form, the employer's annual report, the assessment-bases page) must report it: March pays
// 3,000.00 and the bonus, June 3,000.00 and a 13th of 3,000.00; both computed as the payroll does.
// The boxes the year must give follow from the months' own results.

#include <cmath>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/PraemienTables.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"

namespace calc_test {

struct BonusYearCase {
    const char* name;
    int year;
    int kind;  // calc_legal::PraemieArt
    double bonus;
    // The year's form has a pre-column of KZ 243 for the kind; otherwise the tax-free part stands
    // under "Sonstige steuerfreie Bezüge".
    bool ownField;
};

inline const BonusYearCase kBonusYearCases[] = {
    {"Teuerungspraemie 2022", 2022, calc_legal::kTeuerungspraemie, 1000, true},
    {"Corona bonus 2021", 2021, calc_legal::kCoronapraemie, 1000, false},
    {"Mitarbeiterpraemie 2024 paid once", 2024, calc_legal::kMitarbeiterpraemie, 1000, true},
    {"Mitarbeiterpraemie 2025 paid once", 2025, calc_legal::kMitarbeiterpraemie, 1000, false},
    {"profit share 2026 all free", 2026, calc_legal::kGewinnbeteiligung, 1000, true},
    {"profit share 2026, 1,000.00 of 4,000.00 taxable", 2026, calc_legal::kGewinnbeteiligung, 4000, true},
};

inline constexpr int kBonusMonth = 3;
inline constexpr int kThirteenthMonth = 6;

// March and June of the case, each computed.
inline std::vector<CTarvCalc> BonusYearMonths(const BonusYearCase& c) {
    std::vector<CTarvCalc> months;
    for (const int month : {kBonusMonth, kThirteenthMonth}) {
        CTarvCalc calc = MakeMonth(c.year, month, 0, &Wien());
        calc.SetBezug(3000);
        if (month == kBonusMonth) {
            calc.Praemie[static_cast<std::size_t>(c.kind)] = c.bonus;
            calc.PraemieMonatlich = 0;
        } else {
            // Within the annual sixth: the year's current pay so far makes room for it.
            calc.SZVarTab000 = 3000;
            calc.SZFixTab00 = 6000;
        }
        calc.CalcMonat();
        months.push_back(calc);
    }
    return months;
}

inline long long CentsOf(double amount) { return std::llround(amount * 100); }

// The boxes of the annual wage slip, in cents.
struct BonusYearBoxes {
    long long kz225 = 0, kz230 = 0, kz243 = 0, kz245 = 0;
    long long ownField = 0;  // the kind's own pre-column of KZ 243
    long long other = 0;     // "Sonstige steuerfreie Bezüge"
};

// KZ 245 is the sum of the months' wage-tax bases; KZ 230 the SV that lowered them (current SV
// and the SV of the bonus's taxed part); KZ 225 the rest, the SV of the 13th with that of a free
// profit share; KZ 243 the tax-free parts, each in its pre-column.
inline BonusYearBoxes ExpectedBoxes(const BonusYearCase& c, const std::vector<CTarvCalc>& months) {
    BonusYearBoxes b;
    for (const CTarvCalc& m : months) {
        const long long lowering = CentsOf(m.SVLfd) + CentsOf(m.SVSZUeberhangRegulaer) +
                                   CentsOf(m.SVSZUeberhangEinmalig) + CentsOf(m.SVSZPraemie) -
                                   CentsOf(m.GetSVSZPraemieOhneLStAbzug());
        b.kz245 += CentsOf(RoundValue(m.LStBemessung, 2));
        b.kz230 += lowering;
        b.kz225 += CentsOf(m.GetSVGesamt()) - lowering;
        b.kz243 += CentsOf(m.PraemieLStFreiGesamt);
        (c.ownField ? b.ownField : b.other) += CentsOf(m.PraemieLStFreiGesamt);
    }
    return b;
}

}  // namespace calc_test
