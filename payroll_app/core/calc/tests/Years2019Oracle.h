#pragma once

// The law of 2019 to 2026 as the project's law file gives it, and a salaried or waged month worked
// out from it in whole cents and fractions (never from the calculator's tables): the oracle of the
// calculator's sweeps and of the tests that print the stored months.

#include <algorithm>
#include <array>
#include <vector>

#include "payroll_app/core/calc/tests/ExactOracle.h"

namespace years2019 {

using exact::Q;

constexpr int kWien = 9;
constexpr int kNiederoesterreich = 6;

// The figures of a year as the law and the payroll publish them. Percentages in hundredths of a
// percent (basis points), amounts in euro unless named cents.
struct LawYear {
    int year;
    long long hbgl;                      // maximum contribution base a month
    long long gfgCents;                  // marginal-earnings limit a month
    std::array<long long, 6> limits;     // 0 % up to limits[0], then the bands up to limits[1..5]
    std::array<int, 5> rateBp;           // the rates of those five bands; 55 % above 1,000,000
    bool sonderausgaben;                 // the 60 lump sum of special expenses
    long long vab;                       // transport credit
    long long vabRaise, raiseFull, raiseTo;  // raise for commuters with low income (the raised credit
                                             // less the plain one), phased out
    std::array<long long, 3> avab;       // sole-earner credit: 1 child, 2 children, each further
    std::array<long long, 3> avBands;    // employee AV share 0 / 1 / 2 % up to these bases
    int avBp;                            // employee AV share above the bands
    int dnBp;                            // employee SV share of current pay, without the AV reduction
    int dnSzBp;                          // employee SV share of special payments
    int dgBp;                            // employer SV share of current pay (outside Vienna from 2026)
    int dgSzBp;                          // employer SV share of special payments
    int wienHousingBp;                   // what Vienna adds on each side
    int dbBp;
    int dzWienBp, dzNoeBp;
    long long faboUnder18Cents, faboFrom18Cents;
    long long freigrenze;
    long long eCardCents;  // deducted in November
};

// The figures as the law file of the project gives them, one line a figure and one column a year
// from 2019 to 2026, as its tables stand (tariff 1.1, credits 1.2-1.3, SV 2.1-2.4, levies 3.1-3.2);
// a figure the file marks D or O is used as given there.
constexpr int kFirstLawYear = 2019;
constexpr std::size_t kLawYears = 8;
template <typename T>
using ByYear = std::array<T, kLawYears>;

constexpr ByYear<long long> kHbgl = {5220, 5370, 5550, 5670, 5850, 6060, 6450, 6930};
constexpr ByYear<long long> kGfgCents = {44681, 46066, 47586, 48585, 50091, 51844, 55110, 55110};
constexpr ByYear<std::array<long long, 6>> kTariffLimits = {{
    {11000, 18000, 31000, 60000, 90000, 1000000},   // 2019
    {11000, 18000, 31000, 60000, 90000, 1000000},   // 2020
    {11000, 18000, 31000, 60000, 90000, 1000000},   // 2021
    {11000, 18000, 31000, 60000, 90000, 1000000},   // 2022
    {11693, 19134, 32075, 62080, 93120, 1000000},   // 2023
    {12816, 20818, 34513, 66612, 99266, 1000000},   // 2024
    {13308, 21617, 35836, 69166, 103072, 1000000},  // 2025
    {13539, 21992, 36458, 70365, 104859, 1000000},  // 2026
}};
constexpr ByYear<std::array<int, 5>> kTariffRatesBp = {{
    {2500, 3500, 4200, 4800, 5000},  // 2019
    {2000, 3500, 4200, 4800, 5000},  // 2020
    {2000, 3500, 4200, 4800, 5000},  // 2021
    {2000, 3250, 4200, 4800, 5000},  // 2022
    {2000, 3000, 4100, 4800, 5000},  // 2023
    {2000, 3000, 4000, 4800, 5000},  // 2024
    {2000, 3000, 4000, 4800, 5000},  // 2025
    {2000, 3000, 4000, 4800, 5000},  // 2026
}};
constexpr ByYear<bool> kSonderausgaben = {true, true, false, false, false, false, false, false};
constexpr ByYear<long long> kVab = {400, 400, 400, 400, 421, 463, 487, 496};
constexpr ByYear<long long> kVabRaised = {690, 690, 690, 690, 726, 798, 838, 853};
constexpr ByYear<long long> kVabRaisedFull = {12200, 12200, 12200, 12200, 12835, 14106, 14812, 15069};
constexpr ByYear<long long> kVabRaisedTo = {13000, 13000, 13000, 13000, 13676, 15030, 15782, 16056};
constexpr ByYear<long long> kAvabOneChild = {494, 494, 494, 494, 520, 572, 601, 612};
constexpr ByYear<long long> kAvabTwoChildren = {669, 669, 669, 669, 704, 774, 813, 828};
constexpr ByYear<long long> kAvabFurtherChild = {220, 220, 220, 220, 232, 255, 268, 273};
constexpr ByYear<long long> kAvBand0 = {1681, 1733, 1790, 1828, 1885, 1951, 2074, 2225};
constexpr ByYear<long long> kAvBand1 = {1834, 1891, 1953, 1994, 2056, 2128, 2262, 2427};
constexpr ByYear<long long> kAvBand2 = {1987, 2049, 2117, 2161, 2228, 2306, 2451, 2630};
constexpr ByYear<int> kAvBp = {300, 300, 300, 300, 300, 295, 295, 295};
constexpr ByYear<int> kDnBp = {1812, 1812, 1812, 1812, 1812, 1807, 1807, 1807};
constexpr ByYear<int> kDnSzBp = {1712, 1712, 1712, 1712, 1712, 1707, 1707, 1707};
constexpr ByYear<int> kDgBp = {2138, 2123, 2123, 2113, 2103, 2098, 2098, 2098};
constexpr ByYear<int> kDgSzBp = {2088, 2073, 2073, 2063, 2053, 2048, 2048, 2048};
constexpr ByYear<int> kWienHousingBp = {0, 0, 0, 0, 0, 0, 0, 25};
constexpr ByYear<int> kDbBp = {390, 390, 390, 390, 390, 390, 370, 370};
constexpr ByYear<int> kDzWienBp = {38, 38, 38, 38, 38, 36, 36, 36};
constexpr ByYear<int> kDzNoeBp = {38, 38, 38, 38, 38, 35, 34, 33};
constexpr ByYear<long long> kFaboUnder18Cents = {12500, 12500, 12500, 16668, 16668, 16668, 16668, 16668};
constexpr ByYear<long long> kFaboFrom18Cents = {4168, 4168, 4168, 5418, 5418, 5834, 5834, 5834};
constexpr ByYear<long long> kFreigrenze = {2100, 2100, 2100, 2100, 2100, 2100, 2570, 2570};
constexpr ByYear<long long> kECardCents = {1195, 1230, 1270, 1295, 1335, 1380, 2500, 2685};  // deducted in November

inline const std::vector<LawYear>& Law() {
    static const std::vector<LawYear> law = [] {
        std::vector<LawYear> years;
        for (std::size_t y = 0; y < kLawYears; ++y) {
            years.push_back({kFirstLawYear + static_cast<int>(y), kHbgl[y], kGfgCents[y], kTariffLimits[y],
                             kTariffRatesBp[y], kSonderausgaben[y], kVab[y], kVabRaised[y] - kVab[y], kVabRaisedFull[y],
                             kVabRaisedTo[y], {kAvabOneChild[y], kAvabTwoChildren[y], kAvabFurtherChild[y]},
                             {kAvBand0[y], kAvBand1[y], kAvBand2[y]}, kAvBp[y], kDnBp[y], kDnSzBp[y], kDgBp[y],
                             kDgSzBp[y], kWienHousingBp[y], kDbBp[y], kDzWienBp[y], kDzNoeBp[y], kFaboUnder18Cents[y],
                             kFaboFrom18Cents[y], kFreigrenze[y], kECardCents[y]});
        }
        return years;
    }();
    return law;
}

inline const LawYear& LawOf(int year) {
    return *std::find_if(Law().begin(), Law().end(), [year](const LawYear& y) { return y.year == year; });
}

inline Q Bp(long long bp) { return {bp, 10000}; }

// --- The commuter: the allowance of the band a month, the euro per km a year ---

struct Commuter {
    int kind;       // 0 none, 1 small allowance 20-40 km, 2 large allowance from 60 km
    int kilometre;  // one-way distance for the commuter euro
};
constexpr Commuter kNoCommuter{0, 0};
constexpr Commuter kSmallCommuter{1, 25};
constexpr Commuter kLargeCommuter{2, 75};

inline bool CommuterRaise(int year, int month) {
    const int ym = year * 100 + month;
    return ym >= 202205 && ym <= 202306;
}

// The allowance a month in cents (EStG § 16 (1) Z 6; +50 % from May 2022 to June 2023).
inline long long CommuterAllowanceCents(const Commuter& c, int year, int month) {
    if (c.kind == 0) return 0;
    const long long plain = c.kind == 1 ? 5800 : 30600;
    return CommuterRaise(year, month) ? plain * 3 / 2 : plain;
}

inline long long PendlereuroPerKm(int year, int month) {
    if (CommuterRaise(year, month)) return 8;
    return year >= 2026 ? 6 : 2;
}

// --- The children: each born in a month, with the share of the Familienbonus claimed ---

struct Child {
    int born;   // yyyymm
    int share;  // 100 or 50
};
struct Family {
    const char* name;
    bool soleEarner;
    std::vector<Child> children;
};

inline long long FamilienbonusCents(const LawYear& law, const Family& family, int year, int month) {
    long long sum = 0;
    for (const Child& child : family.children) {
        const long long amount = year * 100 + month <= child.born + 1800 ? law.faboUnder18Cents : law.faboFrom18Cents;
        sum += child.share == 100 ? amount : amount / 2;
    }
    return sum;
}

// --- The month ---

struct Expected {
    long long sv, taxBase, tax, net, employerSv, db, dz, kommSt, bv, fabo;
};

// The employee's AV share (basis points) on a base in cents: 0, 1 and 2 % up to the bands.
inline int AvShareBp(const LawYear& law, long long baseCents) {
    if (baseCents <= law.avBands[0] * 100) return 0;
    if (baseCents <= law.avBands[1] * 100) return 100;
    if (baseCents <= law.avBands[2] * 100) return 200;
    return law.avBp;
}

inline long long EmployeeSvCents(const LawYear& law, long long grossCents, int state) {
    const long long base = std::min(grossCents, law.hbgl * 100);
    const long long bp = law.dnBp - law.avBp + AvShareBp(law, base) + (state == kWien ? law.wienHousingBp : 0);
    return exact::Cents(exact::Euro(base) * Bp(bp));
}

// The tariff of the year on an annual taxable amount.
inline Q Tariff(const LawYear& law, Q e) {
    if (!(e > Q(law.limits[0]))) return 0;
    Q tax = 0;
    long long lower = law.limits[0];
    for (std::size_t band = 0; band < 5; ++band) {
        const long long upper = law.limits[band + 1];
        const Q top = e < Q(upper) ? e : Q(upper);
        tax = tax + (top - Q(lower)) * Bp(law.rateBp[band]);
        if (e <= Q(upper)) return tax;
        lower = upper;
    }
    return tax + (e - Q(lower)) * Q(55, 100);
}

inline Expected MonthOf(const LawYear& law, int month, long long grossCents, const Commuter& commuter, const Family& family,
                 int state, long long eCardCents) {
    Expected x{};
    x.sv = EmployeeSvCents(law, grossCents, state);
    x.taxBase = std::max(grossCents - x.sv - eCardCents - CommuterAllowanceCents(commuter, law.year, month), 0LL);
    const Q e = exact::Euro(12 * x.taxBase) - Q(132) - Q(law.sonderausgaben ? 60 : 0);
    Q credits = law.vab;
    const auto kids = static_cast<long long>(family.children.size());
    if (family.soleEarner && kids > 0) credits = credits + Q(kids == 1 ? law.avab[0] : law.avab[1] + (kids - 2) * law.avab[2]);
    if (commuter.kind != 0) {
        credits = credits + Q(commuter.kilometre * PendlereuroPerKm(law.year, month));
        if (e < Q(law.raiseFull)) {
            credits = credits + Q(law.vabRaise);
        } else if (e <= Q(law.raiseTo)) {
            credits = credits + Q(law.vabRaise) - (e - Q(law.raiseFull)) * Q(law.vabRaise, law.raiseTo - law.raiseFull);
        }
    }
    Q annual = Tariff(law, e) - credits;
    if (annual < Q(0)) annual = 0;
    const long long monthly = exact::Cents(annual / Q(12));
    x.fabo = std::min(FamilienbonusCents(law, family, law.year, month), monthly);
    x.tax = monthly - x.fabo;
    x.net = grossCents - x.sv - x.tax - eCardCents;
    const long long base = std::min(grossCents, law.hbgl * 100);
    x.employerSv = exact::Cents(exact::Euro(base) * Bp(law.dgBp + (state == kWien ? law.wienHousingBp : 0)));
    const int dbBp = law.dbBp;
    x.db = exact::Cents(exact::Euro(grossCents) * Bp(dbBp));
    x.dz = exact::Cents(exact::Euro(grossCents) * Q(state == kWien ? law.dzWienBp : law.dzNoeBp, 10000));
    x.kommSt = exact::Cents(exact::Euro(grossCents) * Bp(300));
    x.bv = exact::Cents(exact::Euro(grossCents) * Bp(153));
    return x;
}

}  // namespace years2019
