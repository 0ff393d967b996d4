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
// rules (code 0); the calculator then falls back to the values of kFallbackPeriod.
inline constexpr int kFirstRuleYear = 1996;
inline constexpr int kLastRuleYear = 2018;
inline constexpr int kFallbackPeriod = 200601;
inline constexpr std::array<int, 35> kRulePeriods = {
    199601, 199605, 199701, 199707, 199801, 199804, 199807, 199901, 200001, 200010, 200101, 200201,
    200210, 200301, 200401, 200407, 200501, 200601, 200701, 200707, 200801, 200807, 200901, 200909,
    201001, 201101, 201201, 201206, 201301, 201401, 201407, 201501, 201601, 201701, 201801};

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
};

inline constexpr DatedValue kAufloesungsabgabe[] = {
    {199601, 0, "no termination levy before 2013"},
    {201301, 113, "AMPFG § 2b, termination levy 2013"},
    {201401, 115, "AMPFG § 2b, adjusted for 2014"},
    {201501, 118, "AMPFG § 2b, adjusted for 2015"},
    {201601, 121, "AMPFG § 2b, adjusted for 2016"},
    {201701, 124, "AMPFG § 2b, adjusted for 2017"},
    {201801, 128, "AMPFG § 2b, adjusted for 2018"},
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
};

inline constexpr DatedValue kSZFreigrenze[] = {
    {199601, 23000, "EStG 1988 § 67 (1), exemption threshold of special payments"},
    {200201, 1680, "EStG 1988 § 67 (1), euro amount from 2002"},
    {200401, 1900, "EStG 1988 § 67 (1), threshold 2004"},
    {200407, 1950, "EStG 1988 § 67 (1), threshold from the tax reform of 2004"},
    {200501, 2000, "EStG 1988 § 67 (1), threshold 2005"},
    {200901, 2100, "EStG 1988 § 67 (1), threshold from the tax reform of 2009"},
};

inline constexpr DatedValue kSZSteuersatz[] = {
    {199601, 6, "EStG 1988 § 67 (1), fixed rate on special payments"},
};

inline constexpr DatedValue kSEGFreibetrag[] = {
    {199601, 4940, "EStG 1988 § 68 (1), tax-free dirt, hardship and danger allowances"},
    {200201, 360, "EStG 1988 § 68 (1), euro amount from 2002"},
};

inline constexpr DatedValue kWerbungskostenpauschale[] = {
    {199601, 1800, "EStG 1988 § 16 (3), flat income-related expenses"},
    {200201, 132, "EStG 1988 § 16 (3), euro amount from 2002"},
};

inline constexpr DatedValue kSonderausgabenpauschale[] = {
    {199601, 1638, "EStG 1988 § 18 (2), flat special expenses"},
    {199701, 819, "EStG 1988 § 18 (2), halved from 1997"},
    {200201, 60, "EStG 1988 § 18 (2), euro amount from 2002"},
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
};

inline constexpr DatedValue kUeberstundenFreiBetrag[] = {
    {199601, 999999999, "authored from public rates (no monthly limit before 199605)"},
    {199605, 590, "EStG 1988 § 68 (2), monthly limit of tax-free overtime premiums"},
    {200201, 43, "EStG 1988 § 68 (2), euro amount from 2002"},
    {200901, 86, "EStG 1988 § 68 (2), raised from 2009"},
};

inline constexpr DatedValue kPendlereuroJeKm[] = {
    {199601, 0, "no commuter euro before 2013"},
    {201301, 2, "EStG 1988 § 33 (5) 4, commuter euro per kilometre"},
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
    {"SozialplanGrenze", kSozialplanGrenze},
    {"SozialplanProzent", kSozialplanProzent},
    {"PensionsabfindungGrenze", kPensionsabfindungGrenze},
    {"VergleichGrenze", kVergleichGrenze},
    {"DBProzent", kDBProzent},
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
