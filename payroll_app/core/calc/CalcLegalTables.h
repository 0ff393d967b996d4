#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

// The legal values of the calculator as dated tables. A row holds from its rule period (yyyymm)
// until the next row; a value is read as "the last row whose start is not after the period".
// Amounts are schilling before 200201 and euro from 200201. 999999999 stands for "no limit".
namespace calc_legal {

struct DatedValue {
    int from;
    double value;
    std::string_view source;
};

// The months from which a set of legal values holds. Years outside the covered range have no
// rules (code 0). A year before it computes with the values of kFallbackPeriod, as it always
// has; a year after it is refused (no law of a later year is known, and no other year's values
// may stand in for it).
inline constexpr int kFirstRuleYear = 1996;
inline constexpr int kLastRuleYear = 2026;
inline constexpr int kFallbackPeriod = 200601;
inline constexpr std::array<int, 45> kRulePeriods = {
    199601, 199605, 199701, 199707, 199801, 199804, 199807, 199901, 200001, 200010, 200101, 200201,
    200210, 200301, 200401, 200407, 200501, 200601, 200701, 200707, 200801, 200807, 200901, 200909,
    201001, 201101, 201201, 201206, 201301, 201401, 201407, 201501, 201601, 201701, 201801, 201901,
    202001, 202101, 202201, 202205, 202301, 202307, 202401, 202501, 202601};

// Whether the calculator has the rules of a year: every year up to kLastRuleYear (the years before
// kFirstRuleYear compute with the fallback values).
constexpr bool KnowsYear(int year) { return year <= kLastRuleYear; }

// The rule period of a billing month, 0 outside kFirstRuleYear..kLastRuleYear. A month outside
// 1-12 counts as the nearest month of its year.
constexpr int RulePeriodOf(int year, int month) {
    if (year < kFirstRuleYear || year > kLastRuleYear) return 0;
    const int yearMonth = year * 100 + std::clamp(month, 1, 12);
    int code = 0;
    for (int period : kRulePeriods) {
        if (period > yearMonth) break;
        code = period;
    }
    return code;
}

// The last row not after period; before the first row, the first row.
constexpr const DatedValue& RowAt(std::span<const DatedValue> rows, int period) {
    const DatedValue* row = &rows.front();
    for (const DatedValue& r : rows) {
        if (r.from > period) break;
        row = &r;
    }
    return *row;
}

constexpr double ValueAt(std::span<const DatedValue> rows, int period) { return RowAt(rows, period).value; }

// --- Social insurance ---

inline constexpr DatedValue kHoechstbeitragsgrundlage[] = {
    {199601, 39000, "ASVG § 45 (1), monthly maximum contribution base 1996"},
    {199701, 40800, "ASVG § 45 (1) with the annual adjustment of § 108, 1997"},
    {199801, 42000, "ASVG § 45 (1) with the annual adjustment of § 108, 1998"},
    {199901, 42600, "ASVG § 45 (1) with the annual adjustment of § 108, 1999"},
    {200001, 43200, "ASVG § 45 (1) with the annual adjustment of § 108, 2000"},
    {200101, 44400, "ASVG § 45 (1) with the annual adjustment of § 108, 2001"},
    {200201, 3270, "ASVG § 45 (1) with the annual adjustment of § 108, 2002 (euro)"},
    {200301, 3360, "ASVG § 45 (1) with the annual adjustment of § 108, 2003"},
    {200401, 3450, "ASVG § 45 (1) with the annual adjustment of § 108, 2004"},
    {200501, 3630, "ASVG § 45 (1) with the annual adjustment of § 108, 2005"},
    {200601, 3750, "ASVG § 45 (1) with the annual adjustment of § 108, 2006"},
    {200701, 3840, "ASVG § 45 (1) with the annual adjustment of § 108, 2007"},
    {200801, 3930, "ASVG § 45 (1) with the annual adjustment of § 108, 2008"},
    {200901, 4020, "ASVG § 45 (1) with the annual adjustment of § 108, 2009"},
    {201001, 4110, "ASVG § 45 (1) with the annual adjustment of § 108, 2010"},
    {201101, 4200, "ASVG § 45 (1) with the annual adjustment of § 108, 2011"},
    {201201, 4230, "ASVG § 45 (1) with the annual adjustment of § 108, 2012"},
    {201301, 4440, "ASVG § 45 (1) with the annual adjustment of § 108, 2013"},
    {201401, 4530, "ASVG § 45 (1) with the annual adjustment of § 108, 2014"},
    {201501, 4650, "ASVG § 45 (1) with the annual adjustment of § 108, 2015"},
    {201601, 4860, "ASVG § 45 (1) with the annual adjustment of § 108, 2016"},
    {201701, 4980, "ASVG § 45 (1) with the annual adjustment of § 108, 2017"},
    {201801, 5130, "ASVG § 45 (1) with the annual adjustment of § 108, 2018"},
    {201901, 5220, "[L/P] ASVG § 45 (1): 30 x the daily 174 (L: BGBl II 329/2018); 5,220 (P: wienerzeitung.at)"},
    {202001, 5370, "[L/P] ASVG § 45 (1): 30 x the daily 179 (L: BGBl II 348/2019); 5,370 (P: cs-steuerberatung.at)"},
    {202101, 5550, "[L/P] ASVG § 45 (1): 30 x the daily 185 (L: BGBl II 576/2020); 5,550 (P: lohn1x1.at)"},
    {202201, 5670, "[L/M] ASVG § 45 (1): 30 x the daily 189 (L: BGBl II 590/2021); 5,670 (M: ÖGK)"},
    {202301, 5850, "[L/P] ASVG § 45 (1): 30 x the daily 195 (L: BGBl II 459/2022); 5,850 (P: martinovic.eu, copy of the ÖGK text)"},
    {202401, 6060, "[L/M] ASVG § 45 (1): 30 x the daily 202 (L: BGBl II 407/2023); 6,060 (M: ÖGK)"},
    {202501, 6450, "[L/M] ASVG § 45 (1): 30 x the daily 215 (L: BGBl II 417/2024); 6,450 (M: ÖGK, Veränderliche Werte 2025)"},
    {202601, 6930, "[M] ASVG § 45 (1): 30 x the daily 231, BGBl II 263/2025 as the ÖGK gives it (Veränderliche Werte 2026)"},
};

// The marginal-earnings limit a month (ASVG § 5 (2)); the payroll's SV symbols carry it before 2019.
inline constexpr DatedValue kGeringfuegigkeitsgrenze[] = {
    {199601, 0, "kept in the SV symbols the clerk chooses, not as an amount, before 2019"},
    {201901, 446.81, "[P] ASVG § 5 (2), 2019 (wienerzeitung.at)"},
    {202001, 460.66, "[P] ASVG § 5 (2), 2020 (cs-steuerberatung.at)"},
    {202101, 475.86, "[P] ASVG § 5 (2), 2021 (lohn1x1.at)"},
    {202201, 485.85, "[M] ASVG § 5 (2), 2022 (ÖGK)"},
    {202301, 500.91, "[P] ASVG § 5 (2), 2023 (ÖGK text as published by martinovic.eu; finanz.at)"},
    {202401, 518.44, "[M] ASVG § 5 (2), 2024 (ÖGK)"},
    {202501, 551.10, "[L/M] ASVG § 5 (2), 2025 (BGBl II 417/2024, L; ÖGK, Veränderliche Werte 2025, M)"},
    {202601, 551.10, "[M] ASVG § 5 (2), not revalued for 2026 (Budgetbegleitgesetz 2025; ÖGK)"},
};

inline constexpr DatedValue kECardGebuehr[] = {
    {199601, 0, "no e-card service fee before 2005"},
    {200501, 10, "ASVG § 31c, e-card service fee 2005"},
    {201301, 10.3, "ASVG § 31c, service fee adjusted for 2013"},
    {201401, 10.55, "ASVG § 31c, service fee adjusted for 2014"},
    {201501, 10.85, "ASVG § 31c, service fee adjusted for 2015"},
    {201601, 11.1, "ASVG § 31c, service fee adjusted for 2016"},
    {201701, 11.35, "ASVG § 31c, service fee adjusted for 2017"},
    {201801, 11.7, "ASVG § 31c, service fee adjusted for 2018"},
    // A row's year is the year of deduction (November) for the following year's card.
    {201901, 11.95, "[M] ASVG § 31c, 11.70 x 1.020 for 2020 (former Vienna fund)"},
    {202001, 12.3, "[D] ASVG § 31c, 11.95 x 1.031 to 5 cents for 2021 (the ÖGK rule)"},
    {202101, 12.7, "[D] ASVG § 31c, 12.30 x 1.033 to 5 cents for 2022 (the ÖGK rule)"},
    {202201, 12.95, "[M] ASVG § 31c, for 2023 (ÖGK DGservice 3/2022)"},
    {202301, 13.35, "[M] ASVG § 31c, for 2024 (ÖGK)"},
    {202401, 13.8, "[M] ASVG § 31c, 13.35 x 1.035 for 2025 (ÖGK)"},
    {202501, 25, "[M] ASVG § 31c as of the Budgetbegleitgesetz 2025, BGBl I 2025/25: 25.00 for 2026 (ÖGK)"},
    {202601, 26.85, "[D] ASVG § 31c, not confirmed: 25.00 x 1.073 = 26.825 to 5 cents, halves up, for 2027"},
};

inline constexpr DatedValue kAufloesungsabgabe[] = {
    {199601, 0, "no termination levy before 2013"},
    {201301, 113, "AMPFG § 2b, termination levy 2013"},
    {201401, 115, "AMPFG § 2b, adjusted for 2014"},
    {201501, 118, "AMPFG § 2b, adjusted for 2015"},
    {201601, 121, "AMPFG § 2b, adjusted for 2016"},
    {201701, 124, "AMPFG § 2b, adjusted for 2017"},
    {201801, 128, "AMPFG § 2b, adjusted for 2018"},
    {201901, 131, "[J] AMPFG § 2b, adjusted for 2019 (ARD 2019/6630)"},
    {202001, 0, "[J] AMPFG § 2b, abolished for employments ending from 1.1.2020 (ARD 2019/6630)"},
};

inline constexpr DatedValue kSwProzent[] = {
    {199601, 7.9, "authored from public rates (bad-weather levy, BSchEG)"},
    {200101, 7.6, "authored from public rates (bad-weather levy, BSchEG)"},
    {200401, 7.4, "authored from public rates (bad-weather levy, BSchEG)"},
    {200501, 7.5, "authored from public rates (bad-weather levy, BSchEG)"},
    {200801, 7.65, "authored from public rates (bad-weather levy, BSchEG)"},
};

inline constexpr DatedValue kBonusMinderung0[] = {
    {199601, 0, "authored from public rates (no employer bonus before 199605)"},
    {199605, 0, "authored from public rates (employer bonus type 0: no reduction)"},
};
inline constexpr DatedValue kBonusMinderung1[] = {
    {199601, 0, "authored from public rates (no employer bonus before 199605)"},
    {199605, 1.5, "authored from public rates (employer bonus type 1: 1.5 points)"},
};
inline constexpr DatedValue kBonusMinderung2[] = {
    {199601, 0, "authored from public rates (no employer bonus before 199605)"},
    {199605, 3, "authored from public rates (employer bonus type 2: 3 points)"},
};

// Whether the wage steps of the schilling contribution tables still apply (1) or not (0).
inline constexpr DatedValue kLohnstufen[] = {
    {199601, 1, "authored from public rates (schilling wage steps)"},
    {200101, 0, "authored from public rates (no wage steps from 2001)"},
};

// --- Wage tax ---

inline constexpr DatedValue kSZFreibetrag[] = {
    {199601, 8500, "EStG 1988 § 67 (1), tax-free amount of special payments"},
    {200201, 620, "EStG 1988 § 67 (1), euro amount from 2002"},
    {202601, 620, "[O] EStG 1988 § 67 (1), no change for 2026 found"},
};

inline constexpr DatedValue kSZFreigrenze[] = {
    {199601, 23000, "EStG 1988 § 67 (1), exemption threshold of special payments"},
    {200201, 1680, "EStG 1988 § 67 (1), euro amount from 2002"},
    {200401, 1900, "EStG 1988 § 67 (1), threshold 2004"},
    {200407, 1950, "EStG 1988 § 67 (1), threshold from the tax reform of 2004"},
    {200501, 2000, "EStG 1988 § 67 (1), threshold 2005"},
    {200901, 2100, "EStG 1988 § 67 (1), threshold from the tax reform of 2009"},
    {202501, 2570, "[J/P] EStG 1988 § 67 (1), threshold 2025 (stb-huemer.at, P; VWT Steuerservice handbook 2025, J)"},
    {202601, 2570, "[O] EStG 1988 § 67 (1), indexed from 2026, the value not found: 2025's kept"},
};

inline constexpr DatedValue kSZSteuersatz[] = {
    {199601, 6, "EStG 1988 § 67 (1), fixed rate on special payments"},
    {202601, 6, "[O] EStG 1988 § 67 (1), no change of the 6 % band for 2026 found"},
};

inline constexpr DatedValue kSEGFreibetrag[] = {
    {199601, 4940, "EStG 1988 § 68 (1), tax-free dirt, hardship and danger allowances"},
    {200201, 360, "EStG 1988 § 68 (1), euro amount from 2002"},
    {202401, 400, "[M] EStG 1988 § 68 (1), raised from 2024 (LStR 2002, maintenance decree 2023); night work x 1.5 = 600"},
};

inline constexpr DatedValue kWerbungskostenpauschale[] = {
    {199601, 1800, "EStG 1988 § 16 (3), flat income-related expenses"},
    {200201, 132, "EStG 1988 § 16 (3), euro amount from 2002"},
    {201901, 132, "[O] EStG 1988 § 16 (3), unchanged 2019-2026: own knowledge, no page found"},
};

inline constexpr DatedValue kSonderausgabenpauschale[] = {
    {199601, 1638, "EStG 1988 § 18 (2), flat special expenses"},
    {199701, 819, "EStG 1988 § 18 (2), halved from 1997"},
    {200201, 60, "EStG 1988 § 18 (2), euro amount from 2002"},
    {202101, 0, "[M] EStG 1988 § 18 (2), no lump sum from 2021 (LStR 2002 Rz 596, 2021 version)"},
};

inline constexpr DatedValue kPauschalabzug[] = {
    {199601, 7400, "authored from public rates (phase-in of small tax amounts)"},
    {199701, 9400, "authored from public rates (phase-in of small tax amounts)"},
    {200201, 0, "authored from public rates (no phase-in from 2002)"},
};

inline constexpr DatedValue kAllgSteuerabsetzbetrag[] = {
    {199601, 8840, "EStG 1988 § 33 (3), general tax credit"},
    {200001, 12200, "EStG 1988 § 33 (3), tax reform 2000"},
    {200201, 887, "EStG 1988 § 33 (3), euro amount from 2002"},
    {200401, 1264, "EStG 1988 § 33 (3), tax reform 2004"},
};

inline constexpr DatedValue kArbeitnehmerabsetzbetrag[] = {
    {199601, 1500, "EStG 1988 § 33 (5), employee tax credit"},
    {200101, 750, "EStG 1988 § 33 (5), halved from 2001"},
    {200201, 54, "EStG 1988 § 33 (5), euro amount from 2002"},
    {201601, 0, "EStG 1988 § 33 (5), abolished by the tax reform 2015/2016"},
};

inline constexpr DatedValue kVerkehrsabsetzbetrag[] = {
    {199601, 4000, "EStG 1988 § 33 (5), transport tax credit"},
    {200201, 291, "EStG 1988 § 33 (5), euro amount from 2002"},
    {201601, 400, "EStG 1988 § 33 (5), tax reform 2015/2016"},
    {202301, 421, "[M] EStG 1988 § 33 (5) indexed by § 33 (1a) for 2023 (USP)"},
    {202401, 463, "[M] EStG 1988 § 33 (5) indexed for 2024 (USP)"},
    {202501, 487, "[M] EStG 1988 § 33 (5) indexed for 2025 (USP)"},
    {202601, 496, "[P] EStG 1988 § 33 (5) indexed for 2026 (Inflationsanpassungsverordnung 2026; crowe.at)"},
};

inline constexpr DatedValue kAlleinverdienerabsetzbetrag[] = {
    {199601, 5000, "EStG 1988 § 33 (4), sole-earner tax credit"},
    {200201, 364, "EStG 1988 § 33 (4), euro amount from 2002"},
};

inline constexpr DatedValue kPensionistenabsetzbetrag[] = {
    {199601, 0, "authored from public rates (no separate pensioner credit here before 2000)"},
    {200001, 5500, "EStG 1988 § 33 (6), pensioner tax credit, tax reform 2000"},
    {200201, 400, "EStG 1988 § 33 (6), euro amount from 2002"},
};

inline constexpr DatedValue kLandarbeiterfreibetrag[] = {
    {199601, 2340, "authored from public rates (agricultural-worker allowance)"},
    {200201, 171, "authored from public rates (agricultural-worker allowance, euro)"},
    {201601, 0, "authored from public rates (allowance abolished from 2016)"},
};

// Read only from 201101; earlier periods leave the calculator's value as it is.
inline constexpr DatedValue kPABEinkommensgrenze[] = {
    {201101, 13100, "EStG 1988 § 33 (6), income limit of the raised pensioner credit 2011"},
    {201201, 19930, "EStG 1988 § 33 (6), income limit from 2012"},
};

inline constexpr DatedValue kUeberstundenFreiAnzahl[] = {
    {199601, 5, "EStG 1988 § 68 (2), tax-free overtime hours a month"},
    {200901, 10, "EStG 1988 § 68 (2), raised to 10 hours from 2009"},
    {202401, 18, "[M] EStG 1988 § 68 (2): the first 18 overtime hours in 2024 and 2025 (LStR 2002, 2023 decree)"},
    {202601, 15, "[P] EStG 1988 § 68 (2): 15 hours in 2026 (krone.at)"},
};

inline constexpr DatedValue kUeberstundenFreiBetrag[] = {
    {199601, 999999999, "authored from public rates (no monthly limit before 199605)"},
    {199605, 590, "EStG 1988 § 68 (2), monthly limit of tax-free overtime premiums"},
    {200201, 43, "EStG 1988 § 68 (2), euro amount from 2002"},
    {200901, 86, "EStG 1988 § 68 (2), raised from 2009"},
    {202401, 200, "[M] EStG 1988 § 68 (2): up to 200 a month in 2024 and 2025 (LStR 2002, 2023 decree)"},
    {202601, 170, "[P] EStG 1988 § 68 (2): up to 170 a month in 2026 (krone.at)"},
};

inline constexpr DatedValue kPendlereuroJeKm[] = {
    {199601, 0, "no commuter euro before 2013"},
    {201301, 2, "EStG 1988 § 33 (5) 4, commuter euro per kilometre"},
    {202205, 8, "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): plus 0.50 per km and month, May 2022 - June 2023 (oesterreich.gv.at, BMF, M; ARD 2022/6806, J)"},
    {202307, 2, "[M] EStG 1988 § 33 (5) 4, back to 2 from July 2023 (USP)"},
    {202601, 6, "[P] EStG 1988 § 33 (5) 4 as of the Budgetbegleitgesetz 2025: 6 per km from 2026 (verkehrswirtschaft.at; fcgpost.at)"},
};

// Familienbonus Plus (EStG 1988 § 33 (3a)) a month in the payroll, per child, in full; a parent
// who shares it takes half. Under 18: up to the month in which the child turns 18.
inline constexpr DatedValue kFamilienbonusUnter18[] = {
    {199601, 0, "no Familienbonus Plus before 2019"},
    {201901, 125, "[M] EStG 1988 § 33 (3a) Z 1: 1,500 a year, 125 a month (BMF)"},
    {202201, 166.68, "[M/L] EStG 1988 § 33 (3a) Z 1: 2,000.16 a year, 166.68 a month (M: BMF), from January 2022 (L: § 124b Z 392, BGBl I 2022/93)"},
    {202601, 166.68, "[O] no 2026 figure found; the amount is not indexed"},
};
inline constexpr DatedValue kFamilienbonusAb18[] = {
    {199601, 0, "no Familienbonus Plus before 2019"},
    {201901, 41.68, "[M] EStG 1988 § 33 (3a) Z 1: 500.16 a year for a child over 18 with family allowance (BMF)"},
    {202201, 54.18, "[M/L] EStG 1988 § 33 (3a) Z 1: 650.16 a year, 54.18 a month (M: BMF), from January 2022 (L: BGBl I 2022/93)"},
    {202401, 58.34, "[M/D] EStG 1988 § 33 (3a) Z 1: 700.08 a year from 2024 (M: USP 2025), 58.34 a month (D: a twelfth)"},
    {202601, 58.34, "[O] no 2026 figure found; the amount is not indexed"},
};
// The wage-tax days of a whole month for the Familienbonus Plus: a period of fewer days (an entry
// or exit within the month) takes the month's bonus x days / this, rounded once to the cent.
inline constexpr DatedValue kFamilienbonusMonatTage[] = {
    {199601, 30,
     "[O] no public text found on the bonus of a part month; EStG 1988 § 77 (1) makes the calendar day the wage "
     "period when the employment begins or ends within the month, so the daily share of the month's bonus"},
};


// --- Termination payments ---

inline constexpr DatedValue kSozialplanGrenze[] = {
    {199601, 999999999, "authored from public rates (no limit before 2000)"},
    {200001, 300000, "EStG 1988 § 67 (8) f, social-plan limit"},
    {200201, 22000, "EStG 1988 § 67 (8) f, euro amount from 2002"},
};

inline constexpr DatedValue kSozialplanProzent[] = {
    {199601, 0, "authored from public rates (no reduced social-plan rate before 2003)"},
    {200301, 15, "authored from public rates (social-plan rate)"},
};

inline constexpr DatedValue kPensionsabfindungGrenze[] = {
    {199601, 999999999, "authored from public rates (no limit before 2001)"},
    {200101, 125000, "authored from public rates (pension-settlement limit)"},
    {200201, 9300, "authored from public rates (pension-settlement limit, euro)"},
    {200501, 9600, "authored from public rates (pension-settlement limit)"},
    {200601, 9900, "authored from public rates (pension-settlement limit)"},
    {200801, 10200, "authored from public rates (pension-settlement limit)"},
    {200901, 10500, "authored from public rates (pension-settlement limit)"},
    {201101, 10800, "authored from public rates (pension-settlement limit)"},
    {201201, 11100, "authored from public rates (pension-settlement limit)"},
    {201301, 11400, "authored from public rates (pension-settlement limit)"},
    {201501, 11700, "authored from public rates (pension-settlement limit)"},
    {201601, 12000, "authored from public rates (pension-settlement limit)"},
    {201801, 12300, "authored from public rates (pension-settlement limit)"},
};

inline constexpr DatedValue kVergleichGrenze[] = {
    {199601, 0, "authored from public rates (no settlement limit before 2003)"},
    {200301, 7500, "authored from public rates (settlement limit)"},
};

// --- Employer levies ---

inline constexpr DatedValue kDBProzent[] = {
    {199601, 4.5, "FLAG 1967 § 41 (5), employer contribution DB"},
    {201701, 4.1, "FLAG 1967 § 41 (5), lowered for 2017"},
    {201801, 3.9, "FLAG 1967 § 41 (5), lowered from 2018"},
    {202501, 3.7, "[J] FLAG 1967 § 41 (5) as amended by BGBl I 2022/163: 3.7 % by law from 2025 (ARD 2023/6841)"},
};

// The lower rate a client may lay down for all or groups of its staff (a collective or company
// agreement or a signed internal note); 0 where none may be agreed. By law for all from 2025.
inline constexpr DatedValue kDBProzentVereinbart[] = {
    {199601, 0, "no agreed lower DB rate before 2023"},
    {202301, 3.7, "[J/P] FLAG 1967 § 41 (5a) as amended by BGBl I 2022/163 (ARD 2023/6841, J; the internal note: nika.at, P)"},
};

inline constexpr DatedValue kKommStProzent[] = {
    {199601, 3, "KommStG 1993 § 9, municipal tax rate"},
};

inline constexpr DatedValue kDBFreibetragGrenze[] = {
    {199601, 20000, "FLAG 1967 § 41 (4), limit of the DB allowance for small wage totals"},
    {200201, 1460, "FLAG 1967 § 41 (4), euro amount from 2002"},
};

inline constexpr DatedValue kDBFreibetrag[] = {
    {199601, 15000, "FLAG 1967 § 41 (4), DB allowance for small wage totals"},
    {200201, 1095, "FLAG 1967 § 41 (4), euro amount from 2002"},
};

inline constexpr DatedValue kUBahnWoche[] = {
    {199601, 10, "Wiener Dienstgeberabgabegesetz § 2, levy per started week"},
    {200201, 0.72, "Wiener Dienstgeberabgabegesetz § 2, euro amount from 2002"},
    {201206, 2, "Wiener Dienstgeberabgabegesetz § 2, raised from June 2012"},
};

// --- Staff-provision fund (BV/MV) ---

inline constexpr DatedValue kMVProzent[] = {
    {199601, 0, "no staff-provision fund before 2003"},
    {200301, 1.53, "BMSVG § 6 (1), contribution rate"},
};

inline constexpr DatedValue kMVTagesbemessung[] = {
    {199601, 0, "no staff-provision fund before 2003"},
    {200301, 14.53, "authored from public rates (daily base for interruption days)"},
};

// The constant tables by the calculator field they load.
struct NamedTable {
    std::string_view field;
    std::span<const DatedValue> rows;
};

inline constexpr NamedTable kConstantTables[] = {
    {"Hoechstbeitragsgrundlage", kHoechstbeitragsgrundlage},
    {"Geringfuegigkeitsgrenze", kGeringfuegigkeitsgrenze},
    {"eCardGebuehr", kECardGebuehr},
    {"Aufloesungsabgabe", kAufloesungsabgabe},
    {"SwProzent", kSwProzent},
    {"BonusMinderung0", kBonusMinderung0},
    {"BonusMinderung1", kBonusMinderung1},
    {"BonusMinderung2", kBonusMinderung2},
    {"Lohnstufen", kLohnstufen},
    {"SZFreibetrag", kSZFreibetrag},
    {"SZFreigrenze", kSZFreigrenze},
    {"SZSteuersatz", kSZSteuersatz},
    {"SEGFreibetrag", kSEGFreibetrag},
    {"Werbungskostenpauschale", kWerbungskostenpauschale},
    {"Sonderausgabenpauschale", kSonderausgabenpauschale},
    {"Pauschalabzug", kPauschalabzug},
    {"AllgSteuerabsetzbetrag", kAllgSteuerabsetzbetrag},
    {"Arbeitnehmerabsetzbetrag", kArbeitnehmerabsetzbetrag},
    {"Verkehrsabsetzbetrag", kVerkehrsabsetzbetrag},
    {"Alleinverdienerabsetzbetrag", kAlleinverdienerabsetzbetrag},
    {"Pensionistenabsetzbetrag", kPensionistenabsetzbetrag},
    {"Landarbeiterfreibetrag", kLandarbeiterfreibetrag},
    {"PABEinkommensgrenze", kPABEinkommensgrenze},
    {"UeberstundenFreiAnzahl", kUeberstundenFreiAnzahl},
    {"UeberstundenFreiBetrag", kUeberstundenFreiBetrag},
    {"PendlereuroJeKm", kPendlereuroJeKm},
    {"FamilienbonusUnter18", kFamilienbonusUnter18},
    {"FamilienbonusAb18", kFamilienbonusAb18},
    {"SozialplanGrenze", kSozialplanGrenze},
    {"SozialplanProzent", kSozialplanProzent},
    {"PensionsabfindungGrenze", kPensionsabfindungGrenze},
    {"VergleichGrenze", kVergleichGrenze},
    {"DBProzent", kDBProzent},
    {"DBProzentVereinbart", kDBProzentVereinbart},
    {"KommStProzent", kKommStProzent},
    {"DBFreibetragGrenze", kDBFreibetragGrenze},
    {"DBFreibetrag", kDBFreibetrag},
    {"UBahnWoche", kUBahnWoche},
    {"MVProzent", kMVProzent},
    {"MVTagesbemessung", kMVTagesbemessung},
};

// --- DZ (Kammerumlage 2) by federal state ---

// States in the order of the calculator's federal-state list: 1 Vorarlberg, 2 Tirol, 3 Salzburg,
// 4 Kärnten, 5 Oberösterreich, 6 Niederösterreich, 7 Steiermark, 8 Burgenland, 9 Wien.
inline constexpr int kStates = 9;

struct DZRow {
    int from;
    std::array<double, kStates> percent;
    std::string_view source;
};

inline constexpr DZRow kDZProzent[] = {
    {199501, {0.45, 0.53, 0.53, 0.50, 0.48, 0.53, 0.53, 0.53, 0.53}, "authored from public rates (WKG, state chambers 1995)"},
    {200001, {0.44, 0.52, 0.52, 0.47, 0.45, 0.52, 0.51, 0.51, 0.52}, "authored from public rates (WKG § 122 (7), 2000)"},
    {200101, {0.43, 0.51, 0.51, 0.46, 0.43, 0.51, 0.50, 0.50, 0.51}, "authored from public rates (WKG § 122 (7), 2001)"},
    {200201, {0.39, 0.45, 0.47, 0.42, 0.39, 0.47, 0.46, 0.46, 0.44}, "authored from public rates (WKG § 122 (7), 2002)"},
    {200301, {0.39, 0.44, 0.45, 0.42, 0.38, 0.44, 0.46, 0.46, 0.42}, "authored from public rates (WKG § 122 (7), 2003)"},
    {200401, {0.39, 0.44, 0.43, 0.42, 0.38, 0.42, 0.44, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2004)"},
    {200501, {0.39, 0.44, 0.43, 0.42, 0.36, 0.42, 0.42, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2005)"},
    {200801, {0.39, 0.44, 0.43, 0.41, 0.36, 0.42, 0.41, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2008)"},
    {200901, {0.39, 0.43, 0.43, 0.41, 0.36, 0.41, 0.40, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2009)"},
    {201001, {0.39, 0.43, 0.42, 0.41, 0.36, 0.40, 0.40, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2010)"},
    {201201, {0.39, 0.43, 0.42, 0.41, 0.36, 0.40, 0.39, 0.44, 0.40}, "authored from public rates (WKG § 122 (7), 2012)"},
    {201901, {0.37, 0.41, 0.40, 0.39, 0.34, 0.38, 0.37, 0.42, 0.38}, "[J/P] WKG § 122 (7), 2019: every state -0.02 (ARD 2018/6628, J; jhsteuer.at, P)"},
    {202001, {0.37, 0.41, 0.40, 0.39, 0.34, 0.38, 0.37, 0.42, 0.38},
     "[O] WKG § 122 (7), 2020-2022 not found: a state whose 2019 and 2023 rates agree keeps them (inferred); Salzburg and "
     "Steiermark keep 2019's until 2023 (their cut year is unknown)"},
    {202301, {0.37, 0.41, 0.39, 0.39, 0.34, 0.38, 0.36, 0.42, 0.38}, "[P] WKG § 122 (7), 2023 (confida.at)"},
    {202401, {0.33, 0.39, 0.36, 0.37, 0.32, 0.35, 0.34, 0.40, 0.36}, "[P/J] WKG § 122 (7), 2024 (confida.at, P; Wien 0.36 by ARD 2023/6878, J, and WKO, P)"},
    {202501, {0.33, 0.39, 0.36, 0.37, 0.31, 0.34, 0.34, 0.40, 0.36}, "[P] WKG § 122 (7), 2025 (WKO, zuschlag-hoehe-dienstgeberbeitrag)"},
    {202601, {0.33, 0.39, 0.35, 0.37, 0.31, 0.33, 0.34, 0.40, 0.36}, "[P/J] WKG § 122 (7), 2026 (WKO Hebesätze 2026, P; RdW 2026/1, J)"},
};

// The DZ row of a period; nullptr before the first row (the rate then comes from the settings).
constexpr const DZRow* DZRowAt(int period) {
    const DZRow* row = nullptr;
    for (const DZRow& r : kDZProzent) {
        if (r.from > period) break;
        row = &r;
    }
    return row;
}

}  // namespace calc_legal
